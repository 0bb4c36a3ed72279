#pragma once
// Finding a list entry by typing its first letters, as Windows lists do: the letters typed in
// quick succession make a prefix, and the selection jumps to the first entry that begins with
// it. Letter case and accents do not count ("zur" finds "Zürich"); entries and typed text are
// bytes, UTF-8 where they form valid sequences and Windows-1252 otherwise.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dialog {

// `text` lower-cased and without accents, one code point at a time; "ß" becomes "ss", "Æ" "ae".
std::u32string FoldForMatching(std::string_view text);

// The first of `entries` that begins with `typed` (folded both), or `current` when none does
// or nothing was typed.
int FindTypedEntry(std::span<const std::string> entries, std::string_view typed, int current);

// The letters typed so far. A pause longer than kPause between two keys starts a new prefix.
class TypeAhead {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kPause{1000};

  // Adds the text of a key pressed at `now`; returns the prefix typed so far.
  const std::string& Type(std::string_view text, Clock::time_point now);
  // True while a key pressed at `now` would still add to the prefix.
  bool Typing(Clock::time_point now) const;

 private:
  std::string typed_;
  std::optional<Clock::time_point> lastKey_;
};

}  // namespace dialog
