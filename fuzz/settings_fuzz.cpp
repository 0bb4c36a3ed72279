// libFuzzer target for the registry file's parser and writer (fuzz/build.sh builds and runs it).
// Properties: parsing never fails on memory, an unchanged document writes back its input,
// and values set in any document read back after writing and parsing again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/RegDocument.h"

namespace {

using platform::registry::MakeDWordValue;
using platform::registry::MakeStringValue;
using platform::registry::RegDocument;

constexpr std::string_view kKey =
    "HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver";

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto document = RegDocument::Parse(bytes);
  if (!document) return 0;
  const bool blank = bytes.find_first_not_of(" \t\r\n") == std::string::npos;
  if (!blank) {
    const std::string expected = bytes.back() == '\n' ? bytes : bytes + "\n";
    Check(document->Serialize() == expected);
  }
  // The text set is taken from the input, so it covers every byte.
  const std::string text = bytes.substr(0, 64);
  document->SetValue(kKey, "Brightness", MakeDWordValue(static_cast<std::int32_t>(size)));
  document->SetValue(kKey, "Proxy", MakeStringValue(text));
  document->EnsureKey("HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Other");

  const std::string written = document->Serialize();
  const auto again = RegDocument::Parse(written);
  Check(again.has_value());
  Check(again->Serialize() == written);
  const auto brightness = again->FindValue(kKey, "Brightness");
  Check(brightness && brightness->data == MakeDWordValue(static_cast<std::int32_t>(size)).data);
  const auto proxy = again->FindValue(kKey, "proxy");
  Check(proxy && proxy->data == MakeStringValue(text).data);
  Check(again->KeyExists("HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Other"));
  return 0;
}
