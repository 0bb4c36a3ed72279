#pragma once
// One registry value as the store holds it: a Windows value type and the value's raw bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Windows' value type numbers; regedit writes the uncommon ones as hex(N).
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_QWORD = 11;

}  // namespace platform

namespace platform::registry {

struct RegValue {
  std::uint32_t type = REG_NONE;
  // The bytes as the registry holds them: a DWORD as 4 little-endian bytes, a text with its
  // terminating zero.
  std::string data;
  // False for a value line whose name was read but whose data was not (a hand edit such as
  // "Brightness"=256): the value is there, but of no type the store can give back.
  bool readable = true;
};

RegValue MakeDWordValue(std::int32_t value);
RegValue MakeStringValue(std::string_view text);

// The 32-bit integer of a readable REG_DWORD of exactly four bytes.
bool DecodeDWord(const RegValue& value, std::int32_t& out);
// The text of a readable REG_SZ or REG_EXPAND_SZ, without its terminating zero.
bool DecodeString(const RegValue& value, std::string& out);

}  // namespace platform::registry
