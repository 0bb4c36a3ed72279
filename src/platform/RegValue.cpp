/*
 * Builds and decodes the raw bytes of DWORD and string values: a DWORD as four little-endian
 * bytes, a text with one terminating zero.
 */
#include "platform/RegValue.h"

namespace platform::registry {

RegValue MakeDWordValue(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  RegValue result{REG_DWORD, std::string(4, '\0')};
  // Byte i takes bits 8i to 8i+7: 256 gives 00 01 00 00, and -1 gives four 0xFF bytes.
  for (int i = 0; i < 4; ++i) result.data[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return result;
}

RegValue MakeStringValue(std::string_view text) {
  RegValue result{REG_SZ, std::string(text)};
  result.data.push_back('\0');
  return result;
}

bool DecodeDWord(const RegValue& value, std::int32_t& out) {
  // An unreadable value or one of any other size is refused rather than truncated or padded.
  if (!value.readable || value.type != REG_DWORD || value.data.size() != 4) return false;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
  }
  out = static_cast<std::int32_t>(bits);
  return true;
}

bool DecodeString(const RegValue& value, std::string& out) {
  if (!value.readable || (value.type != REG_SZ && value.type != REG_EXPAND_SZ)) return false;
  out = value.data;
  // Only the one terminator goes; zeros inside the text are part of it.
  if (!out.empty() && out.back() == '\0') out.pop_back();
  return true;
}

}  // namespace platform::registry
