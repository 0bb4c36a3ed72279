#pragma once
// The text form of value lines in a REGEDIT4 file:
//   "Name"="text"            REG_SZ, with \\ and \" escaped
//   "Name"=dword:00000100    REG_DWORD, eight lower-case hex digits
//   "Name"=hex(1):41,0a,00   any type as bytes; long ones wrap with a trailing backslash
//   @=...                    the key's default (unnamed) value
// Texts that a quoted string cannot hold on one line (line breaks and other control bytes)
// are written as hex(1), which is REG_SZ in byte form, so they read back unchanged.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegValue.h"

namespace platform::registry {

struct ValueLineStart {
  std::string name;
  std::size_t dataOffset = 0;  // where the data begins in the line, after '=' and blanks
};

// Reads the name and the '=' of a value line (leading blanks already removed).
std::optional<ValueLineStart> ParseValueLineStart(std::string_view line);

// Whether the data is in byte form (hex: or hex(N):), the only form that may go on over
// several lines, each but the last ending with a backslash.
bool IsHexData(std::string_view data);
bool EndsWithContinuation(std::string_view piece);

// Joins a value's data spread over continuation lines into one piece.
std::string JoinContinuation(const std::vector<std::string_view>& dataLines);

// The value of the data text (after '='); `readable` is false when it cannot be read.
// A lone "-" (regedit's "delete this value") gives nullopt: it is no value at all.
std::optional<RegValue> ParseValueData(std::string_view data);

// Whether a name can be written on one value line.
bool CanWriteName(std::string_view name);

// The lines (without line ends) that hold `value` under `name`.
std::vector<std::string> FormatValueLines(std::string_view name, const RegValue& value);

// `text` in double quotes with \ and " escaped.
std::string QuoteText(std::string_view text);

}  // namespace platform::registry
