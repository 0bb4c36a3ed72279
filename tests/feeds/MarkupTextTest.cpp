/*
 * Tables of inputs and expected outputs pin down how the feeds markup helpers cut and decode text:
 * both ExtractBetween overloads, Parse1, SplitEntity, DecodeEntities and StripCData. Each row runs
 * under SCOPED_TRACE with its label, so a failure names the row that broke. Outputs start as
 * kUntouched, so a row can require that a call leaves an output unwritten. Several tests pass one
 * string as both source and output, so the helpers must read their input before they write any
 * output.
 */
#include "feeds/MarkupText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace feeds {
namespace {

// A value the outputs hold before a call, to see which ones the call writes.
const std::string kUntouched = "untouched";

// One row shared by both ExtractBetween overloads. Every row whose cut fails expects rest to be
// FIN and inner to be kUntouched.
struct CutCase {
  const char* label;
  std::string source;
  std::string open;
  std::string close;
  std::string rest;
  std::string inner;  // kUntouched: the cut must leave it as it was
};

// Rest starts one character past where close begins, not after the whole of close: in
// "<title>World</title>more" the close begins at 12, so rest is "/title>more". A missing open
// marker is not a failure; the close is then searched from an offset equal to open's length, so
// "<channel></item>x" with "<item>" starts at 6 and gives inner "nel>". An empty source or marker,
// a start past the end ("ab" with a seven-character open), or no close after the start writes FIN
// and leaves inner alone.
const std::vector<CutCase> kExtractCases = {
    {"empty source fails", "", "<title>", "</title>", "FIN", kUntouched},
    {"inner between markers, rest after first char of close", "<title>World</title>more",
     "<title>", "</title>", "/title>more", "World"},
    {"absent opening marker starts at its length", "<channel></item>x", "<item>", "</item>",
     "/item>x", "nel>"},
    {"missing closing marker keeps inner", "<item><title>B", "<title>", "</title>", "FIN",
     kUntouched},
    {"close right after open gives empty inner", "<b></b>x", "<b>", "</b>", "/b>x", ""},
    {"BEGIN is the start of the text", "22:45", "BEGIN", ":", "45", "22"},
    {"BEGIN on an empty text fails", "", "BEGIN", ":", "FIN", kUntouched},
    {"empty opening marker fails", "abc", "", "c", "FIN", kUntouched},
    {"empty closing marker fails", "abc", "a", "", "FIN", kUntouched},
    {"start beyond the end fails", "ab", "<title>", "b", "FIN", kUntouched},
    {"markers are case-sensitive", "<TITLE>x</TITLE>", "<title>", "</title>", "FIN", kUntouched},
    {"first occurrences win", "<a>1</a><a>2</a>", "<a>", "</a>", "/a><a>2</a>", "1"},
    {"close is searched after the open only", "</a><a>x</a>", "<a>", "</a>", "/a>", "x"},
    {"one marker on both sides", "code=\"28\" temp=\"75\"", "code=\"", "\"", " temp=\"75\"",
     "28"},
    {"close at the very end leaves its tail", "<a>x<", "<a>", "<", "", "x"},
    {"bytes above 127 pass through", "<t>\xC3\xA9\xFF</t>", "<t>", "</t>", "/t>", "\xC3\xA9\xFF"},
};

TEST(ExtractBetween, CutsAsTheTableSays) {
  for (const CutCase& c : kExtractCases) {
    SCOPED_TRACE(c.label);
    std::string rest = kUntouched;
    std::string inner = kUntouched;
    ExtractBetween(c.source, c.open, c.close, rest, inner);
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(inner, c.inner);
  }
}

// The view overload must produce the same rest and inner. Comparing the view with c.rest shows
// that a failed cut leaves it equal to FIN.
TEST(ExtractBetween, ViewOverloadCutsTheSame) {
  for (const CutCase& c : kExtractCases) {
    SCOPED_TRACE(c.label);
    std::string_view rest = kUntouched;
    std::string inner = kUntouched;
    ExtractBetween(std::string_view(c.source), c.open, c.close, rest, inner);
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(inner, c.inner);
  }
}

// A caller that reuses one title variable across items keeps the previous item's value when the
// current item lacks a closing marker, because a failed cut leaves inner untouched; only rest
// reveals the failure.
TEST(ExtractBetween, FailedCutKeepsThePreviousItemsTitle) {
  std::string title = "A";
  std::string rest;
  ExtractBetween("<item><title>B</item>", "<title>", "</title>", rest, title);
  EXPECT_EQ(rest, "FIN");
  EXPECT_EQ(title, "A");
}

// In the first call document is both source and rest, so item "A" must be cut before document is
// overwritten. In the second call text is both source and inner, and rest still comes from the
// original text.
TEST(ExtractBetween, OutputsMayBeTheSourceItself) {
  std::string document = "<item>A</item><item>B</item>";
  std::string item;
  ExtractBetween(document, "<item>", "</item>", document, item);
  EXPECT_EQ(item, "A");
  EXPECT_EQ(document, "/item><item>B</item>");

  std::string text = "<t>inner</t>after";
  std::string rest;
  ExtractBetween(text, "<t>", "</t>", rest, text);
  EXPECT_EQ(text, "inner");
  EXPECT_EQ(rest, "/t>after");
}

// Walking items: the string and the view overloads see the same items and both end on FIN.
// Items whose start tags all carry attributes are still read, one per "</item>", since each
// cut then starts a few characters into what remains.
TEST(ExtractBetween, WalkingItemsEndsOnFin) {
  // In the second feed "<item>" never occurs, so each cut starts six characters in. For example,
  // "/item><item id=\"2\">..." skips "/item>", and the inner still holds that item's title. After
  // the third item, the remaining "/item></channel></rss>" has no later "</item>", so the cut
  // fails.
  const std::vector<std::string> feeds = {
      "<rss><channel><item><title>A</title></item><item><title>B</title></item>"
      "<item><title>C</title></item></channel></rss>",
      "<rss><channel><item id=\"1\"><title>A</title></item><item id=\"2\"><title>B</title>"
      "</item><item id=\"3\"><title>C</title></item></channel></rss>",
  };
  for (const std::string& feed : feeds) {
    SCOPED_TRACE(feed);
    std::vector<std::string> byString;
    std::string document = feed;
    std::string item;
    for (;;) {
      // document is both source and rest, so each pass continues from what the previous cut left.
      ExtractBetween(document, "<item>", "</item>", document, item);
      if (document == "FIN") break;
      std::string title;
      std::string ignored;
      // title is fresh on each pass, so an item whose title cut failed would add an empty string;
      // ignored only takes the item's tail.
      ExtractBetween(item, "<title>", "</title>", ignored, title);
      byString.push_back(title);
    }
    EXPECT_EQ(byString, (std::vector<std::string>{"A", "B", "C"}));

    std::vector<std::string> byView;
    // rest views feed, so feed must stay alive and unchanged until this loop ends.
    std::string_view rest = feed;
    for (;;) {
      ExtractBetween(rest, "<item>", "</item>", rest, item);
      // The table rows show that a failed view cut leaves rest equal to FIN, and this loop stops
      // on that value.
      if (rest == kCutFailed) break;
      std::string title;
      std::string ignored;
      ExtractBetween(item, "<title>", "</title>", ignored, title);
      byView.push_back(title);
    }
    EXPECT_EQ(byView, byString);
  }
}

struct Parse1Case {
  const char* label;
  std::string source;
  std::string open;
  std::string close;
  std::string rest;
  std::string inner;
};

// Parse1 never writes a failure value. A missing close gives an empty inner and the text from the
// start as rest ("2245" gives "" and "2245"). A start past the end gives two empty outputs. Unlike
// ExtractBetween, an empty opening marker starts at 0, so "abc" with close "b" gives "a" and "c".
// BEGIN is the start of the text, which splits "10:45 PM" into "10" and "45 PM".
TEST(Parse1, CutsWithoutAFailureValue) {
  const std::vector<Parse1Case> cases = {
      {"hours and minutes", "22:45", "BEGIN", ":", "45", "22"},
      {"no colon: empty inner, whole text as rest", "2245", "BEGIN", ":", "2245", ""},
      {"12-hour text", "10:45 PM", "BEGIN", ":", "45 PM", "10"},
      {"minutes and designator", "45 PM", "BEGIN", " ", "PM", "45"},
      {"empty text", "", "BEGIN", ":", "", ""},
      {"marker other than BEGIN", "a<b>c:d", "<b>", ":", "d", "c"},
      {"empty opening marker starts at the beginning", "abc", "", "b", "c", "a"},
      {"start beyond the end", "ab", "<title>", ":", "", ""},
  };
  for (const Parse1Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string rest = kUntouched;
    std::string inner = kUntouched;
    Parse1(c.source, c.open, c.close, rest, inner);
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(inner, c.inner);
  }
}

// time is both source and rest, so hours must be taken from "10:45 PM" before time is replaced by
// "45 PM".
TEST(Parse1, RestMayBeTheSource) {
  std::string time = "10:45 PM";
  std::string hours;
  Parse1(time, "BEGIN", ":", time, hours);
  EXPECT_EQ(hours, "10");
  EXPECT_EQ(time, "45 PM");
}

// before stays kUntouched only when there is no ampersand; name stays kUntouched in every row
// where found is false.
struct SplitCase {
  const char* label;
  std::string source;
  bool found;
  std::string before;  // kUntouched where it must not be written
  std::string name;
  std::string rest;
};

// An ampersand with no later semicolon still writes before ("a " for "a & b"), leaves name alone,
// reports not found and returns the whole source as rest. The name is everything between the first
// ampersand and the next semicolon, so "Tom & Jerry; fun" gives " Jerry" with its leading space.
// Rest begins after that semicolon, so only the first entity is split off.
TEST(SplitEntity, CutsAtAmpersandAndSemicolon) {
  const std::vector<SplitCase> cases = {
      {"no ampersand", "no entity", false, kUntouched, kUntouched, "no entity"},
      {"empty text", "", false, kUntouched, kUntouched, ""},
      {"one entity", "a &amp; b", true, "a ", "amp", " b"},
      {"ampersand without semicolon", "a & b", false, "a ", kUntouched, "a & b"},
      {"empty name", "&;", true, "", "", ""},
      {"first entity only", "x&lt;&gt;", true, "x", "lt", "&gt;"},
      {"bare ampersand takes the text up to a later semicolon", "Tom & Jerry; fun", true, "Tom ",
       " Jerry", " fun"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.label);
    // found starts as the opposite of the expected value, so a call that never writes it fails the
    // check.
    bool found = !c.found;
    std::string before = kUntouched;
    std::string name = kUntouched;
    std::string rest = kUntouched;
    SplitEntity(c.source, found, before, name, rest);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(rest, c.rest);
  }
}

// work is both source and rest, so before and name must be taken from "a&amp;b" before work
// becomes "b".
TEST(SplitEntity, RestMayBeTheSource) {
  std::string work = "a&amp;b";
  bool found = false;
  std::string before, name;
  SplitEntity(work, found, before, name, work);
  EXPECT_TRUE(found);
  EXPECT_EQ(before, "a");
  EXPECT_EQ(name, "amp");
  EXPECT_EQ(work, "b");
}

struct DecodeCase {
  const char* label;
  std::string text;
  std::string decoded;
};

// References are replaced in one left-to-right pass without rescanning the output, so "&amp;amp;"
// becomes "&amp;". References that cannot stand for a valid character (zero, surrogates, past the
// Unicode range, overlong or malformed digits) and unknown names stay exactly as written. Control
// bytes below 32 become single spaces, even when a reference such as &#10; produces them, while
// DEL and bytes above 127 pass through unchanged. In "x &amp; y & z" the last ampersand has no
// semicolon after it and stays.
TEST(DecodeEntities, ReplacesEachEntityOnce) {
  const std::vector<DecodeCase> cases = {
      {"no ampersand", "plain text", "plain text"},
      {"quot", "say &quot;hi&quot;", "say \"hi\""},
      {"amp", "R&amp;D", "R&D"},
      {"apostrophes", "&#039;&apos;&#39;", "'''"},
      {"lt and gt", "&lt;b&gt;", "<b>"},
      {"#36 and #038", "&#36;5 &#038; more", "$5 & more"},
      {"one pass leaves a doubly escaped entity singly escaped", "&amp;amp;", "&amp;"},
      {"names are case-sensitive: an unknown name stays", "a&AMP;b", "a&AMP;b"},
      {"right single quotation mark", "It&#8217;s", "It\xE2\x80\x99s"},
      {"hexadecimal reference", "&#x2019;&#X2019;", "\xE2\x80\x99\xE2\x80\x99"},
      {"two-byte character", "caf&#233;", "caf\xC3\xA9"},
      {"four-byte character", "&#128512;", "\xF0\x9F\x98\x80"},
      {"C1 numbers read as Windows-1252", "a&#150;b&#146;", "a\xE2\x80\x93" "b\xE2\x80\x99"},
      {"unused C1 number is the replacement character", "a&#129;b", "a\xEF\xBF\xBD" "b"},
      {"NUL reference stays as written", "a&#0;b", "a&#0;b"},
      {"surrogate stays as written", "a&#xD800;b", "a&#xD800;b"},
      {"beyond Unicode stays as written", "a&#1114112;b", "a&#1114112;b"},
      {"overlong number stays as written", "a&#99999999999999999999999;b", "a&#99999999999999999999999;b"},
      {"hash without digits stays", "a&#;b&#x;c", "a&#;b&#x;c"},
      {"bad digit stays", "a&#12a;b&#xG1;c", "a&#12a;b&#xG1;c"},
      {"common HTML names", "&ndash;&mdash;&hellip;&ldquo;&rdquo;&lsquo;&rsquo;",
       "\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA6\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x98\xE2\x80\x99"},
      {"more HTML names", "&laquo;&raquo;&copy;&reg;&trade;&euro;&deg;",
       "\xC2\xAB\xC2\xBB\xC2\xA9\xC2\xAE\xE2\x84\xA2\xE2\x82\xAC\xC2\xB0"},
      {"no-break space", "a&nbsp;b", "a\xC2\xA0" "b"},
      {"Latin-1 letters", "&Eacute;&eacute;&szlig;&AElig;&yuml;&Oslash;",
       "\xC3\x89\xC3\xA9\xC3\x9F\xC3\x86\xC3\xBF\xC3\x98"},
      {"unknown well-formed name stays as written", "a&unknown;b", "a&unknown;b"},
      {"bare ampersand with a later semicolon is text", "Tom & Jerry; fun", "Tom & Jerry; fun"},
      {"ampersand without semicolon ends decoding", "x &amp; y & z", "x & y & z"},
      {"bare ampersand before an entity", "x & y &lt;", "x & y <"},
      {"decoded ampersand then a semicolon later in the line", "AT&T cuts 500 jobs; more", "AT&T cuts 500 jobs; more"},
      {"one-letter name is not a reference", "AT&T;", "AT&T;"},
      {"name of 31 characters is one, 32 is not", "&a234567890123456789012345678901; &a2345678901234567890123456789012;",
       "&a234567890123456789012345678901; &a2345678901234567890123456789012;"},
      {"name must start with a letter", "&1ab; &_ab;", "&1ab; &_ab;"},
      {"leading zeros", "&#0000065;&#x000041;", "AA"},
      {"last character of Unicode", "&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
      {"ampersand at the very end", "a&", "a&"},
      {"controls become spaces", "a\tb\nc\rd\x01" "e\x1F" "f", "a b c d e f"},
      {"controls from replacements too", "&#10;&#9;x", "  x"},
      {"DEL and bytes above 127 unchanged", "\x7F\xC3\xA9\xFF\x80", "\x7F\xC3\xA9\xFF\x80"},
      {"empty text", "", ""},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DecodeEntities(c.text), c.decoded);
  }
}

// Each pass removes one level of escaping, so a second call finishes doubly escaped text:
// "&amp;lt;b&amp;gt;" becomes "&lt;b&gt;" and then "<b>".
TEST(DecodeEntities, TwoPassesUndoDoubleEscaping) {
  EXPECT_EQ(DecodeEntities(DecodeEntities("&amp;amp;")), "&");
  EXPECT_EQ(DecodeEntities(DecodeEntities("&amp;lt;b&amp;gt;")), "<b>");
  EXPECT_EQ(DecodeEntities(DecodeEntities("It&amp;#8217;s")), "It\xE2\x80\x99s");
}

// 200000 copies of "x&amp;" make a 1200000-byte text that must decode, in one call, to 400000
// bytes of "x&".
TEST(DecodeEntities, LongTextWithManyEntities) {
  std::string text;
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    text += "x&amp;";
    expected += "x&";
  }
  EXPECT_EQ(DecodeEntities(text), expected);
}

// CDATA opening and closing markers are removed wherever they stand, paired or not. Only the
// escaped #39 form and the character the first row calls a typographic apostrophe become plain
// apostrophes; other references stay. The joined result is not searched again:
// "<!<![CDATA[[CDATA[" loses its inner marker and keeps the "<![CDATA[" that forms, and "]]]>>"
// becomes "]>". The #39 step runs first, so "&amp;#39]]>;" only gains its semicolon afterwards and
// stays escaped.
TEST(StripCData, ReplacesInOrderWithoutRescanning) {
  const std::vector<DecodeCase> cases = {
      {"CDATA title with typographic apostrophe", "<![CDATA[It\xE2\x80\x99s]]>", "It's"},
      {"escaped #39", "a&amp;#39;b", "a'b"},
      {"markers anywhere", "x<![CDATA[y]]>z]]>", "xyz"},
      {"lone opening marker", "x<![CDATA[y", "xy"},
      {"other entities stay", "&amp; &lt;", "&amp; &lt;"},
      {"removal does not join a new marker", "<!<![CDATA[[CDATA[", "<![CDATA["},
      {"removal does not join a new closing marker", "]]]>>", "]>"},
      {"#39 is replaced before closing markers are removed", "&amp;#39]]>;", "&amp;#39;"},
      {"other bytes above 127 stay", "\xE2\x80\x98q\xE2\x80\x99", "\xE2\x80\x98q'"},
      {"empty text", "", ""},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(StripCData(c.text), c.decoded);
  }
}

}  // namespace
}  // namespace feeds
