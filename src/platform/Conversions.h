#pragma once
// Text to number conversions with the framework's error: a text that is not a decimal integer
// raises EConvertError with "'<text>' is not a valid integer value".
#include <cstdint>
#include <stdexcept>
#include <string>

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A signed 32-bit decimal integer, optionally signed, without blanks.
std::int32_t StrToInt(const std::string& text);
// A window handle: an unsigned decimal integer of at most 32 bits.
std::uint32_t StrToHandle(const std::string& text);
