/*
 * Folds text so that case and accents are ignored when matching, and keeps the typed prefix
 * between keys. FoldForMatching decodes one character at a time and maps each one through
 * AppendFolded. FindTypedEntry folds the typed text and each entry the same way, then compares
 * prefixes. TypeAhead holds the only state: the letters typed so far and the time of the last key.
 */
#include "dialog/TypeAhead.h"

#include <array>

#include "platform/TextEngine.h"

namespace dialog {
namespace {

// U+00C0 to U+017F (Latin-1 letters and Latin Extended-A), lower case without accents; empty
// where the character stays as it is (the multiplication and division signs).
constexpr char32_t kFoldedFirst = 0xC0;
// Indexed by code point minus kFoldedFirst. An entry of several letters is appended letter by
// letter.
constexpr std::array<std::string_view, 0xC0> kLatinFolds = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // U+00C0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",  // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // U+00E0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",  // U+0100
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",  // U+0110
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",  // U+0120
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",  // U+0130
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",  // U+0140
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",  // U+0150
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",  // U+0160
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",  // U+0170
};

void AppendFolded(char32_t c, std::u32string& folded) {
  if (c >= 'A' && c <= 'Z') {
    // Only ASCII capitals change here; lower-case ASCII falls through to the last branch
    // unchanged.
    folded += c + ('a' - 'A');
  } else if (c >= kFoldedFirst && c < kFoldedFirst + kLatinFolds.size() && !kLatinFolds[c - kFoldedFirst].empty()) {
    for (const char letter : kLatinFolds[c - kFoldedFirst]) folded += static_cast<char32_t>(letter);
  } else if (c >= 0x218 && c <= 0x21B) {  // Romanian S and T with comma below
    // U+0218 and U+0219 give 's', and U+021A and U+021B give 't'.
    folded += c < 0x21A ? U's' : U't';
  } else if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {  // Greek, Cyrillic
    // In these ranges each capital lies 0x20 below its small letter, so U+0391 becomes U+03B1.
    // U+03A2 is left out.
    folded += c + 0x20;
  } else if (c >= 0x400 && c <= 0x40F) {
    // These capitals lie 0x50 below their small letters, so U+0401 becomes U+0451.
    folded += c + 0x50;
  } else {
    folded += c;
  }
}

}  // namespace

std::u32string FoldForMatching(std::string_view text) {
  std::u32string folded;
  folded.reserve(text.size());
  // The loop relies on NextCharacter to advance `position`; nothing else moves it.
  for (std::size_t position = 0; position < text.size();) {
    AppendFolded(platform::TextEngine::NextCharacter(text, position), folded);
  }
  return folded;
}

int FindTypedEntry(std::span<const std::string> entries, std::string_view typed, int current) {
  const std::u32string prefix = FoldForMatching(typed);
  // When nothing was typed, the selection stays where it is instead of matching every entry.
  if (prefix.empty()) return current;
  // The scan starts from the top each time, so the first match in list order wins whatever is
  // selected now.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (FoldForMatching(entries[i]).starts_with(prefix)) return static_cast<int>(i);
  }
  return current;
}

const std::string& TypeAhead::Type(std::string_view text, Clock::time_point now) {
  // The first key, or one after a pause longer than kPause, starts a new prefix.
  if (!Typing(now)) typed_.clear();
  typed_ += text;
  lastKey_ = now;
  return typed_;
}

// The test is inclusive: keys at 0 ms and 1000 ms make one prefix, while a key at 1001 ms starts a
// new one. Before any key it is false.
bool TypeAhead::Typing(Clock::time_point now) const { return lastKey_ && now - *lastKey_ <= kPause; }

}  // namespace dialog
