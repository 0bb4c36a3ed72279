#pragma once
// A GDI font (CreateFont) and the pictures of its characters: each one written with ExtTextOut
// onto the memory of a DIB section and measured with GetTextExtentPoint32, white on black, so
// the written pixels are the character's coverage. Plain types only.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::win32 {

struct GdiGlyph {
  int left = 0;     // from the pen position to the first column
  int top = 0;      // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;  // width * rows
};

class GdiFont {
 public:
  // `height` and `weight` as CreateFont takes them: a positive height is the cell height, a
  // negative one the character height, 0 the default. An unknown face gets GDI's nearest match.
  GdiFont(const std::wstring& face, int height, int weight);
  ~GdiFont();
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  int CellHeight() const { return cellHeight_; }
  int Ascent() const { return ascent_; }

  GdiGlyph Render(char32_t character);

 private:
  void* font_ = nullptr;  // HFONT
  void* dc_ = nullptr;    // a memory device context with the font selected
  void* previousFont_ = nullptr;
  int cellHeight_ = 0;
  int ascent_ = 0;
};

}  // namespace platform::win32
