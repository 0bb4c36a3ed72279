/*
 * Cuts text between literal markers and splits out "&name;" references, counting positions from 1
 * through the detail helpers so that 0 can mean "not found". Both ExtractBetween overloads get
 * their cut as views from CutBetween and differ only in how they write it back. Every output is
 * first built in a local, because a caller may pass the source itself as an output.
 */
#include "feeds/MarkupText.h"

#include <optional>
#include <utility>

#include "feeds/CharacterReferences.h"

namespace feeds {
namespace {

// Every occurrence of `from` replaced by `to`, scanning left to right past each replacement.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  // Searching again from done, past the match just replaced, means text that a replacement inserts
  // is never matched again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
    out.append(text, done, at - done);
    out += to;
    done = at + from.size();
  }
  out.append(text, done, std::string::npos);
  return out;
}

struct Cut {
  std::string_view inner;
  std::string_view rest;
};

// The cut of ExtractBetween, as views into `source`; nothing when it fails.
std::optional<Cut> CutBetween(std::string_view source, std::string_view open,
                              std::string_view close) {
  const std::size_t start = detail::CutStart(source, open);
  // Only an empty opening marker gives 0 here; a missing one still yields its own length (see
  // CutStart).
  if (start == 0) return std::nullopt;
  const std::string_view tail = detail::TailFrom(source, start);
  const std::size_t end = detail::FindFrom1(tail, close);
  if (end == 0) return std::nullopt;
  // Example: source "a<t>b</t>", open "<t>", close "</t>": start is 5, tail "b</t>" and end 2, so
  // inner is "b" and rest "/t>".
  return Cut{tail.substr(0, end - 1), tail.substr(end)};
}

}  // namespace

void ExtractBetween(std::string_view source, std::string_view open, std::string_view close,
                    std::string_view& rest, std::string& inner) {
  if (const std::optional<Cut> cut = CutBetween(source, open, close)) {
    inner.assign(cut->inner);
    rest = cut->rest;
  } else {
    rest = kCutFailed;
  }
}

void ExtractBetween(const std::string& source, const std::string& open, const std::string& close,
                    std::string& rest, std::string& inner) {
  if (const std::optional<Cut> cut = CutBetween(source, open, close)) {
    // Both are copied before either is written, since either may be the source itself.
    std::string newInner(cut->inner);
    std::string newRest(cut->rest);
    inner = std::move(newInner);
    rest = std::move(newRest);
  } else {
    rest = kCutFailed;
  }
}

void SplitEntity(const std::string& source, bool& found, std::string& before, std::string& name,
                 std::string& rest) {
  found = true;
  const std::size_t amp = detail::FindFrom1(source, "&");
  if (amp == 0) {
    found = false;
    rest = source;
    return;
  }
  const std::string_view all = source;
  // Example: "a&amp;b" gives amp 2, before "a", tail "amp;b", semicolon 4, name "amp" and rest
  // "b".
  std::string newBefore(all.substr(0, amp - 1));
  const std::string_view tail = all.substr(amp);
  const std::size_t semicolon = detail::FindFrom1(tail, ";");
  if (semicolon == 0) {
    found = false;
    // whole is copied first, since the before output may be the source itself and is written next.
    std::string whole = source;
    before = std::move(newBefore);
    rest = std::move(whole);
    return;
  }
  std::string newName(tail.substr(0, semicolon - 1));
  std::string newRest(tail.substr(semicolon));
  before = std::move(newBefore);
  name = std::move(newName);
  rest = std::move(newRest);
}

std::string DecodeEntities(const std::string& text) {
  std::string out = DecodeReferences(text);
  for (char& c : out) {
    // The cast makes bytes from 128 up, negative where plain char is signed, compare as large
    // values so they stay.
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return out;
}

std::string StripCData(const std::string& text) {
  std::string out = ReplaceAll(text, "\xE2\x80\x99", "'");
  out = ReplaceAll(out, "&amp;#39;", "'");
  out = ReplaceAll(out, "<![CDATA[", "");
  return ReplaceAll(out, "]]>", "");
}

}  // namespace feeds
