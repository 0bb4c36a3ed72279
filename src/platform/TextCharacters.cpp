// How the text engines read text: UTF-8 where the bytes form valid sequences, Windows-1252
// elsewhere.
#include <array>

#include "platform/TextEngine.h"

namespace platform {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Requires position < text.size(). Only lead bytes 0xC2 to 0xF4 start a sequence; 0x80 to 0xC1 and
// 0xF5 to 0xFF never do. Because 0xC0 and 0xC1 are excluded, a two-byte value can never be
// overlong, so only three- and four-byte values are checked for that.
char32_t TextEngine::NextCharacter(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  int length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  }
  if (length > 0 && position + length <= text.size()) {
    bool valid = true;
    // Stops at the first byte that is not of the form 10xxxxxx. For example, "\xC3\xA9" gives
    // (0x03 << 6) | 0x29 = 0xE9.
    for (int i = 1; i < length && valid; ++i) {
      const auto next = static_cast<unsigned char>(text[position + i]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (valid && !overlong && !surrogate && value <= 0x10FFFF) {
      position += length;
      return value;
    }
  }
  // Only the lead byte is consumed: "\xE9t" fails as a sequence and yields 0xE9 as Latin-1, and
  // the 't' is read next.
  ++position;
  return lead < 0xA0 ? kCp1252High[lead - 0x80] : lead;
}

}  // namespace platform
