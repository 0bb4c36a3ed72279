#pragma once
// The cuts that read feed documents: text is taken out between literal markers, left to right,
// never through an XML parser, so a document that is not well formed still yields what it can.
// Entities and CDATA wrappers are then cleaned by plain replacements.
//
// Positions in the comments count from 1, as callers reason about them. Outputs are passed by
// reference and written only where a comment says so: a failed cut keeps the caller's earlier
// value, which the feed readers rely on. Any output may be the same object as the source.
#include <string>
#include <string_view>

namespace feeds {

// The rest that ExtractBetween gives when a cut cannot be made; walkers stop on it.
inline constexpr std::string_view kCutFailed = "FIN";
// An opening marker with this value means the start of the source.
inline constexpr std::string_view kFromBeginning = "BEGIN";

namespace detail {

// Position (from 1) of the first occurrence of `pattern` in `text`; 0 when there is none or
// when either is empty.
inline std::size_t FindFrom1(std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return 0;
  const std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Where a cut starts: 1 for "BEGIN", else just after the first `open`. An absent marker gives
// the marker's own length, as if it had ended just before that character (not a failure).
inline std::size_t CutStart(std::string_view source, std::string_view open) {
  if (open == kFromBeginning) return 1;
  return FindFrom1(source, open) + open.size();
}

// The characters of `source` from position `start` (from 1) to the end; empty past the end.
// A start of 0 is read as 1.
inline std::string_view TailFrom(std::string_view source, std::size_t start) {
  const std::size_t index = start == 0 ? 0 : start - 1;
  return index >= source.size() ? std::string_view{} : source.substr(index);
}

}  // namespace detail

// Cuts `source` at `open` ... `close`. On success `inner` is the text between the markers and
// `rest` the text after the first character of `close` (so "</item>" leaves "/item>" behind).
// When no cut can be made (an empty `open`, no `close` after the start) `rest` becomes "FIN"
// and `inner` keeps what it held.
void ExtractBetween(const std::string& source, const std::string& open, const std::string& close,
                    std::string& rest, std::string& inner);

// The same cut for walking a long document without copying what remains at every step:
// `rest` views into `source` (or equals "FIN": compare by value), so `source` must outlive it
// and must not be `inner`.
void ExtractBetween(std::string_view source, std::string_view open, std::string_view close,
                    std::string_view& rest, std::string& inner);

// ExtractBetween without the failure value: a missing `close` gives an empty `inner` and the
// whole tail as `rest`. Inline and header-only so the clock gadget, which the feeds library
// builds on, can split its time text with it without linking back to feeds.
inline void Parse1(const std::string& source, const std::string& open, const std::string& close,
                   std::string& rest, std::string& inner) {
  const std::string_view tail = detail::TailFrom(source, detail::CutStart(source, open));
  const std::size_t end = detail::FindFrom1(tail, close);
  std::string newInner;
  std::string newRest;
  if (end == 0) {
    newRest = tail;
  } else {
    newInner = tail.substr(0, end - 1);
    newRest = tail.substr(end);
  }
  inner = std::move(newInner);
  rest = std::move(newRest);
}

// The cut used for entities: "&" name ";". On success `found` is true, `before` holds the text
// before the "&", `name` the text between "&" and ";", `rest` the text after ";". Without an
// "&", `found` is false and `rest` is the whole source (`before` and `name` untouched); with an
// "&" but no ";" after it, the same except that `before` has been written.
void SplitEntity(const std::string& source, bool& found, std::string& before, std::string& name,
                 std::string& rest);

// Decodes every well-formed character reference of `text` once, left to right; decoded text
// is not looked at again, so "&amp;amp;" needs two calls to become "&". A well-formed name that
// is not known, and an "&" that begins no well-formed reference, stay as written. Finally every
// byte below 32 becomes a space; bytes from 128 up are kept as they are.
std::string DecodeEntities(const std::string& text);

// Replaces, in this order and each everywhere: the UTF-8 right single quotation mark by "'",
// "&amp;#39;" by "'", and removes "<![CDATA[" and "]]>".
std::string StripCData(const std::string& text);

}  // namespace feeds
