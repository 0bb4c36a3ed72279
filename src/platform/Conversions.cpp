/*
 * Parses texts that are wholly one decimal integer with std::from_chars, and throws EConvertError
 * for anything else.
 */
#include "platform/Conversions.h"

#include <charconv>

namespace {

[[noreturn]] void NotAnInteger(const std::string& text) {
  throw EConvertError("'" + text + "' is not a valid integer value");
}

template <typename Integer>
Integer Parse(const std::string& text) {
  // from_chars refuses a leading '+', so one is skipped; a lone "+" keeps it and fails.
  std::size_t start = text.size() > 1 && text[0] == '+' ? 1 : 0;
  Integer value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + start, end, value, 10);
  // Out-of-range values and trailing characters fail too: "12a" stops at 'a'.
  if (text.empty() || error != std::errc() || stop != end) NotAnInteger(text);
  return value;
}

}  // namespace

std::int32_t StrToInt(const std::string& text) { return Parse<std::int32_t>(text); }

std::uint32_t StrToHandle(const std::string& text) {
  if (!text.empty() && text[0] == '-') NotAnInteger(text);
  return Parse<std::uint32_t>(text);
}
