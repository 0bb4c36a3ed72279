/*
 * Renders single characters with a GDI font into grey coverage maps. The constructor makes the
 * font, falling back to the stock GUI font, selects it into a memory DC and reads the cell height
 * and ascent. Render draws one character in white on a padded black DIB, finds the bounding box of
 * the ink, and copies each pixel's brightest channel as coverage, with offsets taken from the pen
 * position and the baseline.
 */
#include "platform/win32/GdiFont.h"

#include <windows.h>

#include <algorithm>

namespace platform::win32 {

GdiFont::GdiFont(const std::wstring& face, int height, int weight) {
  // A weight of zero or less means normal weight. ANTIALIASED_QUALITY gives grey edge levels
  // rather than pixels that are only on or off.
  HFONT font = CreateFontW(height, 0, 0, 0, weight <= 0 ? FW_NORMAL : weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           face.c_str());
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  font_ = font;
  HDC dc = CreateCompatibleDC(nullptr);
  dc_ = dc;
  // Without a DC the metrics are never read, and Render returns an empty glyph.
  if (dc == nullptr) return;
  previousFont_ = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(dc, &metrics)) {
    cellHeight_ = metrics.tmHeight;
    ascent_ = metrics.tmAscent;
  }
}

GdiFont::~GdiFont() {
  if (dc_ != nullptr) {
    SelectObject(static_cast<HDC>(dc_), static_cast<HGDIOBJ>(previousFont_));
    DeleteDC(static_cast<HDC>(dc_));
  }
  // The font is deleted only after it is deselected from the DC. For the stock fallback,
  // DeleteObject does nothing.
  DeleteObject(static_cast<HGDIOBJ>(font_));
}

GdiGlyph GdiFont::Render(char32_t character) {
  GdiGlyph glyph;
  HDC dc = static_cast<HDC>(dc_);
  if (dc == nullptr) return glyph;
  wchar_t units[2];
  int count = 1;
  // Characters beyond the basic plane become a UTF-16 surrogate pair: U+1F600 gives 0xD83D and
  // then 0xDE00.
  if (character >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(character);
  }
  SIZE extent{};
  GetTextExtentPoint32W(dc, units, count, &extent);
  glyph.advance = extent.cx;

  // A canvas with room around the cell for ink that reaches beyond the advance or the cell.
  const int pad = std::max(cellHeight_, 4);
  // A 16-pixel cell with a 9-pixel advance gives a 41×48 canvas with the text drawn at (16, 16).
  const int canvasWidth = glyph.advance + 2 * pad;
  const int canvasHeight = cellHeight_ + 2 * pad;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = canvasWidth;
  info.bmiHeader.biHeight = -canvasHeight;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (canvas == nullptr || bits == nullptr) return glyph;
  HGDIOBJ previous = SelectObject(dc, canvas);
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::fill_n(static_cast<std::uint32_t*>(bits), static_cast<std::size_t>(canvasWidth) * canvasHeight, 0u);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  ExtTextOutW(dc, pad, pad, 0, nullptr, units, static_cast<UINT>(count), nullptr);
  GdiFlush();

  // The ink's bounds on the canvas.
  int left = canvasWidth;
  int right = -1;
  int top = canvasHeight;
  int bottom = -1;
  for (int y = 0; y < canvasHeight; ++y) {
    for (int x = 0; x < canvasWidth; ++x) {
      // Pixels whose low 24 bits are zero hold no ink; the top byte is ignored.
      if ((pixels[static_cast<std::size_t>(y) * canvasWidth + x] & 0xFFFFFF) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // right stays -1 when nothing was drawn, as for a space, and the glyph then keeps only its
  // advance.
  if (right >= left) {
    glyph.left = left - pad;
    // left counts from the pen position, and top counts upward from the baseline, which lies
    // ascent_ below the drawing origin at pad. Ink starting at row 20 with a pad of 16 and an
    // ascent of 13 gives a top of 9.
    glyph.top = pad + ascent_ - top;
    glyph.width = right - left + 1;
    glyph.rows = bottom - top + 1;
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(top + y) * canvasWidth + left + x];
        // Grey text on black: every channel holds the coverage (the largest, should a system
        // draw in colour).
        glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = static_cast<std::uint8_t>(
            std::max({pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF}));
      }
    }
  }
  SelectObject(dc, previous);
  DeleteObject(canvas);
  return glyph;
}

}  // namespace platform::win32
