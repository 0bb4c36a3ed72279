// Kept free of Windows' headers: it decodes with the text engine's own rules, whose header
// speaks in our display layer's types.
#include "platform/win32/WideText.h"

#include "platform/TextEngine.h"

namespace platform::win32 {

// Builds UTF-16 from the code points that TextEngine::NextCharacter reads. That call must advance
// position on each call, or the loop never ends.
std::wstring Widen(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    const char32_t character = TextEngine::NextCharacter(text, position);
    // Code points above the BMP become surrogate pairs: U+1F600 gives offset 0xF600, then high
    // 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
    if (character >= 0x10000) {
      const char32_t offset = character - 0x10000;
      wide += static_cast<wchar_t>(0xD800 + (offset >> 10));
      wide += static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(character);
    }
  }
  return wide;
}

std::string Narrow(std::wstring_view text) {
  std::string narrow;
  // The reserve is only a floor, since non-ASCII units take two to four bytes each.
  narrow.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps each unit to 16 bits, whatever the width of wchar_t.
    char32_t c = static_cast<char16_t>(text[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    // Standard UTF-8 lengths by range: U+00E9 takes the two-byte form, 0xC0 | 0x03 and 0x80 |
    // 0x29, giving C3 A9.
    if (c < 0x80) {
      narrow += static_cast<char>(c);
    } else if (c < 0x800) {
      narrow += static_cast<char>(0xC0 | (c >> 6));
      narrow += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      narrow += static_cast<char>(0xE0 | (c >> 12));
      narrow += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      narrow += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      narrow += static_cast<char>(0xF0 | (c >> 18));
      narrow += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      narrow += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      narrow += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return narrow;
}

}  // namespace platform::win32
