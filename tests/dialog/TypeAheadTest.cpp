// Finding list entries by typed letters, and where the navigation keys move a selection: pure
// functions, without a window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "dialog/ListMoves.h"
#include "dialog/TypeAhead.h"

namespace {

using namespace std::chrono_literals;
using dialog::FindTypedEntry;
using dialog::FoldForMatching;
using dialog::ListMove;
using dialog::MovedSelection;
using dialog::TypeAhead;

// Each case folds a byte string to code points, lower case and without accents. The same word in
// UTF-8 and in a single-byte encoding must fold to the same text, and a character that is not a
// letter passes through unchanged.
TEST(TypeAheadTest, FoldingDropsCaseAndAccentsOfUtf8AndLatinText) {
  const struct {
    std::string text;
    std::u32string folded;
  } cases[] = {
      {"Zagreb", U"zagreb"},
      {"Z\xC3\xBCrich", U"zurich"},          // UTF-8
      {"Z\xFCrich", U"zurich"},              // Latin-1
      {"\xC3\x89VORA", U"evora"},            // UTF-8 capital with acute
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA", U"lodz"},
      {"Stra\xC3\x9F" "e", U"strasse"},
      {"\xC3\x86r\xC3\xB8", U"aero"},
      {"\x8Cuvre \x8A" "abac", U"oeuvre sabac"},  // Windows-1252 letters
      {"\xC8\x98tefan", U"stefan"},          // Romanian S with comma below
      {"\xD0\x96\xD0\xB8\xD1\x82\xD0\xBE\xD0\xBC\xD0\xB8\xD1\x80", U"\u0436\u0438\u0442\u043e\u043c\u0438\u0440"},
      {"2 \xC3\x97 3", U"2 \u00d7 3"},        // not a letter: kept
      {"", U""},
  };
  // The raw input is streamed into the failure message, so a failing case can be told apart from
  // the others.
  for (const auto& c : cases) EXPECT_EQ(FoldForMatching(c.text), c.folded) << c.text;
}

// The result is the index of the first entry whose folded text begins with the folded typed text.
// "zur" matches entries 7 and 8, and the earlier one, 7, wins; "zurich-" matches only 8, because
// entry 7 has no hyphen. With no match, or nothing typed, the current index comes back unchanged,
// even -1.
TEST(TypeAheadTest, TheFirstEntryBeginningWithTheTypedTextIsFoundElseTheSelectionStays) {
  const std::vector<std::string> entries = {
      "Afghanistan", "\xC3\x96sterreich", "Uganda", "United Arab Emirates", "United Kingdom",
      "Uruguay",     "USA",               "Z\xC3\xBCrich", "Z\xFCrich-Land", "Zug",
  };
  const struct {
    const char* typed;
    int current;
    int found;
  } cases[] = {
      {"zur", 0, 7},       // accents ignored: the UTF-8 entry comes first
      {"Z\xC3\x9CR", 0, 7},  // typed capital with umlaut
      {"zurich-", 0, 8},   // the Latin-1 entry
      {"ost", 9, 1},
      {"u", 9, 2},
      {"uni", 0, 3},
      {"united k", 0, 4},
      {"US", 0, 6},
      {"zug", 0, 9},
      {"q", 5, 5},         // no match keeps the selection
      {"afghanistans", 4, 4},
      {"x", -1, -1},
      {"", 3, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(FindTypedEntry(entries, c.typed, c.current), c.found) << c.typed;
  // An empty list with no selection stays at -1.
  EXPECT_EQ(FindTypedEntry({}, "a", -1), -1);
}

// A key counts as part of the same prefix if it comes at most one second after the previous key.
// The key at 1300ms comes exactly 1000ms after the one at 300ms and still grows the prefix. The
// key at 2901ms comes 1001ms after 1900ms and starts a new prefix.
TEST(TypeAheadTest, KeysInQuickSuccessionGrowThePrefixAndAPauseStartsANewOne) {
  const std::vector<std::string> entries = {"Uganda", "United Arab Emirates", "United Kingdom", "Zimbabwe"};
  const TypeAhead::Clock::time_point start{};
  const struct {
    const char* key;
    std::chrono::milliseconds at;
    const char* prefix;
    int found;
  } steps[] = {
      {"u", 0ms, "u", 0},
      {"n", 300ms, "un", 1},
      {"i", 1300ms, "uni", 1},         // a second after the last key still counts
      {"t", 1500ms, "unit", 1},
      {"e", 1600ms, "unite", 1},
      {"d", 1700ms, "united", 1},
      {" ", 1800ms, "united ", 1},
      {"k", 1900ms, "united k", 2},
      {"z", 2901ms, "z", 3},           // more than a second: a new prefix
      {"u", 4000ms, "u", 0},
      {"x", 4100ms, "ux", 0},          // no entry begins with it: the selection stays
  };
  TypeAhead typeAhead;
  EXPECT_FALSE(typeAhead.Typing(start)) << "nothing typed yet";
  int selected = -1;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.prefix);
    const std::string& prefix = typeAhead.Type(step.key, start + step.at);
    EXPECT_EQ(prefix, step.prefix);
    // The previous result is fed back as the current selection. So "ux", which matches nothing,
    // leaves the 0 found for "u".
    selected = FindTypedEntry(entries, prefix, selected);
    EXPECT_EQ(selected, step.found);
  }
  // The last key came at 4100ms. Typing still holds exactly 1000ms later and ends one millisecond
  // after that.
  EXPECT_TRUE(typeAhead.Typing(start + 5100ms));
  EXPECT_FALSE(typeAhead.Typing(start + 5101ms));
}

// With 16 rows to a page, Page Down and Page Up move 15 rows: 5 goes to 20, and 20 back to 5.
// Results are clamped to the list's ends. With no selection, Down, Up and Page Down go to the
// first row and End goes to the last. An empty list always yields -1.
TEST(ListMovesTest, KeysMoveTheSelectionWithinTheList) {
  const struct {
    int current;
    int count;
    ListMove move;
    int moved;
  } cases[] = {
      {5, 221, ListMove::kDown, 6},       {5, 221, ListMove::kUp, 4},
      {0, 221, ListMove::kUp, 0},         {220, 221, ListMove::kDown, 220},
      {5, 221, ListMove::kPageDown, 20},  {210, 221, ListMove::kPageDown, 220},
      {20, 221, ListMove::kPageUp, 5},    {10, 221, ListMove::kPageUp, 0},
      {100, 221, ListMove::kHome, 0},     {100, 221, ListMove::kEnd, 220},
      {-1, 221, ListMove::kDown, 0},      {-1, 221, ListMove::kUp, 0},
      {-1, 221, ListMove::kPageDown, 0},  {-1, 221, ListMove::kEnd, 220},
      {0, 2, ListMove::kPageDown, 1},     {-1, 0, ListMove::kDown, -1},
      {-1, 0, ListMove::kEnd, -1},
  };
  for (const auto& c : cases) {
    // The last argument is the number of rows in a page.
    EXPECT_EQ(MovedSelection(c.current, c.count, c.move, 16), c.moved)
        << c.current << " of " << c.count << ", move " << static_cast<int>(c.move);
  }
  // With a page of one row, Page Down still moves by one, from 3 to 4.
  EXPECT_EQ(MovedSelection(3, 10, ListMove::kPageDown, 1), 4) << "a page is at least one row";
}

}  // namespace
