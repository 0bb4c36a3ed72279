// Feeds the markup cuts arbitrary documents and markers, and checks what must hold whatever a
// server sends: no crash, no read out of bounds, and outputs that are pieces of the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "feeds/MarkupText.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A successful cut leaves the source ending in inner, the closing marker's first character and
// the rest, the closing marker standing right after inner and nowhere inside it.
void CheckCut(const std::string& source, const std::string& close, const std::string& inner,
              std::string_view rest) {
  Require(!close.empty());
  const std::string joined = inner + close[0] + std::string(rest);
  Require(EndsWith(source, joined));
  Require(std::string_view(joined).substr(inner.size()).starts_with(close));
  Require(inner.find(close) == std::string::npos);
}

void CheckExtractBetween(const std::string& source, const std::string& open,
                         const std::string& close) {
  const std::string before = "previous";
  std::string_view restView;
  std::string innerView = before;
  feeds::ExtractBetween(std::string_view(source), open, close, restView, innerView);
  // A successful rest views into the source; the failure value does not.
  const char* const begin = source.data();
  const bool failed = restView.data() < begin || restView.data() > begin + source.size();
  Require(!failed || restView == feeds::kCutFailed);

  std::string rest;
  std::string inner = before;
  feeds::ExtractBetween(source, open, close, rest, inner);
  Require(rest == restView);
  Require(inner == innerView);

  if (failed) {
    Require(inner == before);
  } else {
    CheckCut(source, close, inner, restView);
  }

  std::string parseRest;
  std::string parseInner = before;
  feeds::Parse1(source, open, close, parseRest, parseInner);
  if (!failed) {
    Require(parseInner == inner && parseRest == rest);
  } else if (!open.empty()) {
    Require(parseInner.empty());
    Require(EndsWith(source, parseRest));
  }
}

void CheckSplitEntity(const std::string& source) {
  bool found = false;
  std::string before = "b";
  std::string name = "n";
  std::string rest;
  feeds::SplitEntity(source, found, before, name, rest);
  if (found) {
    Require(before + "&" + name + ";" + rest == source);
    Require(before.find('&') == std::string::npos);
    Require(name.find(';') == std::string::npos);
  } else {
    Require(rest == source);
  }
}

void CheckDecodeEntities(const std::string& text) {
  const std::string once = feeds::DecodeEntities(text);
  // Every replacement is shorter than the entity it replaces.
  Require(once.size() <= text.size());
  for (const char c : once) Require(static_cast<unsigned char>(c) >= 32);
  if (text.find('&') == std::string::npos) Require(once.size() == text.size());
  const std::string twice = feeds::DecodeEntities(once);
  Require(twice.size() <= once.size());
}

void CheckStripCData(const std::string& text) {
  const std::string stripped = feeds::StripCData(text);
  Require(stripped.size() <= text.size());
  if (text.find_first_of("\xE2&<]") == std::string::npos) Require(stripped == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::string open = input.ConsumeBool() ? std::string(feeds::kFromBeginning)
                                         : input.ConsumeRandomLengthString(16);
  const std::string close = input.ConsumeRandomLengthString(16);
  const std::string source = input.ConsumeRemainingBytesAsString();

  CheckExtractBetween(source, open, close);
  CheckSplitEntity(source);
  CheckDecodeEntities(source);
  CheckStripCData(source);
  return 0;
}
