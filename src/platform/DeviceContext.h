#pragma once
// A GDI-style device context that draws into a software surface: the default font, chosen
// fonts, background mode, text colour, text output (plain and clipped), text extents and
// single pixels. A surface hands out one at a time (GetDC / ReleaseDC).
#include <cstdint>
#include <string_view>

#include "platform/Blit.h"
#include "platform/DDraw.h"

namespace platform {
class Font;
class TextEngine;
struct DecodedImage;
}  // namespace platform

using HFONT = const platform::Font*;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr unsigned ETO_OPAQUE = 2;
constexpr unsigned ETO_CLIPPED = 4;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

// The vertical measures of the selected font: the cell height and its parts above and below
// the baseline.
struct TEXTMETRICA {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
};

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

class DeviceContext {
 public:
  DeviceContext(platform::TextEngine& text, const platform::PixelView& pixels);

  // Back to the state a fresh device context has, drawing into `pixels` (a flip moves a
  // surface's memory): default font, opaque white background, black text.
  void Reset(const platform::PixelView& pixels);

  platform::TextEngine& Text() { return text_; }
  const platform::PixelView& Pixels() const { return pixels_; }

  HFONT SelectFont(HFONT font);
  HFONT SelectedFont() const { return font_; }
  int SetBkMode(int mode);
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);

  void TextOut(int x, int y, std::string_view text);
  void ExtTextOut(int x, int y, unsigned options, const RECT* rect, std::string_view text);
  SIZE TextExtent(std::string_view text);
  TEXTMETRICA TextMetrics();

  COLORREF GetPixel(int x, int y) const;
  COLORREF SetPixel(int x, int y, COLORREF color);

  // Draws the rectangle `from` of `source` into the rectangle `to`, scaled by whole pixels
  // (never blended): target column x takes source column from.left + x * fromWidth / toWidth,
  // and the same for rows, so colour keys survive scaling.
  void StretchDraw(const RECT& to, const platform::DecodedImage& source, const RECT& from);

 private:
  void DrawTextClipped(int x, int y, const RECT& clip, std::string_view text);

  platform::TextEngine& text_;
  platform::PixelView pixels_;
  HFONT defaultFont_ = nullptr;
  HFONT font_ = nullptr;
  int bkMode_ = OPAQUE;
  COLORREF textColor_ = 0;
  COLORREF bkColor_ = 0xFFFFFF;
};

// The GDI calls of the system code, over our device context.
HFONT CreateFontA(HDC dc, int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  const char* face);
// Selecting null puts the device context's stock font back.
HFONT SelectObject(HDC dc, HFONT font);
// Fonts stay cached in the text engine; deleting one only drops the caller's handle.
bool DeleteObject(HFONT font);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);
bool TextOutA(HDC dc, int x, int y, const char* text, int length);
bool ExtTextOutA(HDC dc, int x, int y, unsigned options, const RECT* rect, const char* text,
                 unsigned length, const int* dx);
bool GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);
bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
