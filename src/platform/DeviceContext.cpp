/*
 * Implements the GDI-style device context over a PixelView: colour conversion between COLORREF
 * (0x00BBGGRR) and surface pixels (0x00RRGGBB), text drawing through the text engine with an
 * optional filled background, single-pixel access, and scaled copies of decoded images. The
 * context holds the selected font, background mode and colours, and each drawing call reads them
 * when it runs. Reset restores them and rebinds the pixels. The free functions below wrap each
 * method and return a failure value (false, null, 0 or CLR_INVALID) instead of calling through a
 * null handle.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <vector>

#include "platform/ImageDecode.h"
#include "platform/TextEngine.h"

namespace {

// Swaps the red and blue bytes and drops the top byte: RGB(0x12,0x34,0x56) = 0x563412 becomes
// pixel 0x123456.
std::uint32_t ToPixel(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// The inverse of ToPixel; because the top byte is cleared, a result never equals CLR_INVALID.
COLORREF ToColorRef(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

// A device context's stock font: what the overlays write with.
constexpr const char* kDefaultFace = "DejaVu Sans";
constexpr int kDefaultHeight = 16;
constexpr int kDefaultWeight = 700;

}  // namespace

DeviceContext::DeviceContext(platform::TextEngine& text, const platform::PixelView& pixels)
    : text_(text), pixels_(pixels) {
  Reset(pixels);
}

void DeviceContext::Reset(const platform::PixelView& pixels) {
  pixels_ = pixels;
  // The stock font is fetched from the text engine once; later resets reuse the cached handle.
  if (defaultFont_ == nullptr) {
    defaultFont_ = text_.GetFont(kDefaultFace, kDefaultHeight, kDefaultWeight);
  }
  font_ = defaultFont_;
  bkMode_ = OPAQUE;
  textColor_ = 0;
  bkColor_ = 0xFFFFFF;
}

HFONT DeviceContext::SelectFont(HFONT font) {
  const HFONT previous = font_;
  // A null argument selects the stock font; the previous font is returned so the caller can
  // reselect it.
  font_ = font != nullptr ? font : defaultFont_;
  return previous;
}

int DeviceContext::SetBkMode(int mode) {
  const int previous = bkMode_;
  bkMode_ = mode;
  return previous;
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
  const COLORREF previous = textColor_;
  textColor_ = color;
  return previous;
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
  const COLORREF previous = bkColor_;
  bkColor_ = color;
  return previous;
}

void DeviceContext::DrawTextClipped(int x, int y, const RECT& clip, std::string_view text) {
  // In opaque mode the text's cell (its width by the font's cell height, from x, y) is filled with
  // the background colour, clipped to both the clip rectangle and the surface. For example, a cell
  // spanning 10..60 with clip.right 40 is filled over 10..40.
  if (bkMode_ == OPAQUE) {
    const RECT cell{x, y, x + text_.TextWidth(font_, text), y + text_.CellHeight(font_)};
    const int left = std::max({cell.left, clip.left, 0});
    const int top = std::max({cell.top, clip.top, 0});
    const int right = std::min<int>({cell.right, clip.right, pixels_.width});
    const int bottom = std::min<int>({cell.bottom, clip.bottom, pixels_.height});
    if (left < right && top < bottom) {
      platform::FillPixels(pixels_, left, top, right - left, bottom - top, ToPixel(bkColor_));
    }
  }
  // The glyphs are clipped by the text engine against the same clip rectangle.
  text_.DrawText(pixels_, clip, x, y, font_, text, ToPixel(textColor_));
}

void DeviceContext::TextOut(int x, int y, std::string_view text) {
  DrawTextClipped(x, y, RECT{0, 0, pixels_.width, pixels_.height}, text);
}

void DeviceContext::ExtTextOut(int x, int y, unsigned options, const RECT* rect,
                               std::string_view text) {
  RECT clip{0, 0, pixels_.width, pixels_.height};
  // Without ETO_CLIPPED the text is clipped only to the surface, and the rectangle matters only
  // for ETO_OPAQUE.
  if (rect != nullptr && (options & ETO_CLIPPED) != 0) clip = *rect;
  // ETO_OPAQUE fills the whole rectangle, clamped to the surface, before any text is drawn. In
  // OPAQUE mode the text's own cell is then filled again.
  if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
    const int left = std::max<int>(rect->left, 0);
    const int top = std::max<int>(rect->top, 0);
    const int right = std::min<int>(rect->right, pixels_.width);
    const int bottom = std::min<int>(rect->bottom, pixels_.height);
    if (left < right && top < bottom) {
      platform::FillPixels(pixels_, left, top, right - left, bottom - top, ToPixel(bkColor_));
    }
  }
  DrawTextClipped(x, y, clip, text);
}

SIZE DeviceContext::TextExtent(std::string_view text) {
  return SIZE{text_.TextWidth(font_, text), text_.CellHeight(font_)};
}

TEXTMETRICA DeviceContext::TextMetrics() {
  const int height = text_.CellHeight(font_);
  const int ascent = text_.Ascent(font_);
  // The descent is whatever part of the cell height lies below the ascent.
  return TEXTMETRICA{height, ascent, height - ascent};
}

COLORREF DeviceContext::GetPixel(int x, int y) const {
  // Coordinates off the surface return CLR_INVALID instead of reading memory; rows are pitch
  // pixels apart.
  if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return CLR_INVALID;
  return ToColorRef(pixels_.pixels[static_cast<std::ptrdiff_t>(y) * pixels_.pitch + x]);
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color) {
  if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return CLR_INVALID;
  pixels_.pixels[static_cast<std::ptrdiff_t>(y) * pixels_.pitch + x] = ToPixel(color);
  // Returns the colour as stored, with its top byte cleared.
  return color & 0xFFFFFF;
}

void DeviceContext::StretchDraw(const RECT& to, const platform::DecodedImage& source, const RECT& from) {
  // Extents are computed in 64 bits so that subtracting coordinates near the ends of the int range
  // cannot overflow.
  const long long toWidth = static_cast<long long>(to.right) - to.left;
  const long long toHeight = static_cast<long long>(to.bottom) - to.top;
  const long long fromWidth = static_cast<long long>(from.right) - from.left;
  const long long fromHeight = static_cast<long long>(from.bottom) - from.top;
  if (toWidth <= 0 || toHeight <= 0 || fromWidth <= 0 || fromHeight <= 0) return;
  // A source rectangle that reaches outside the image, or a pixel buffer shorter than width *
  // height, draws nothing instead of reading past the image.
  if (from.left < 0 || from.top < 0 || from.right > source.width || from.bottom > source.height) return;
  if (source.pixels.size() < static_cast<std::size_t>(source.width) * source.height) return;
  // The target is clipped to the surface. For example, to.left = -5 starts at column 5, and on a
  // surface 100 pixels wide, to.left = 90 stops at column 10.
  const int firstColumn = std::max<int>(0, -to.left);
  const int lastColumn = static_cast<int>(std::min<long long>(toWidth, pixels_.width - static_cast<long long>(to.left)));
  const int firstRow = std::max<int>(0, -to.top);
  const int lastRow = static_cast<int>(std::min<long long>(toHeight, pixels_.height - static_cast<long long>(to.top)));
  // Unscaled columns copy as whole rows; scaled ones go through a column map made once.
  const bool sameWidth = toWidth == fromWidth;
  std::vector<int> columns;
  if (!sameWidth) {
    columns.resize(static_cast<std::size_t>(std::max(0, lastColumn - firstColumn)));
    for (int column = firstColumn; column < lastColumn; ++column) {
      // Maps each column to the nearest lower source column: with fromWidth 4 and toWidth 8,
      // columns 0..7 read source columns 0,0,1,1,2,2,3,3.
      columns[static_cast<std::size_t>(column - firstColumn)] = static_cast<int>(column * fromWidth / toWidth);
    }
  }
  for (int row = firstRow; row < lastRow; ++row) {
    // Rows use the same mapping, offset by from.top. The pointer `in` already starts at from.left,
    // so column indices stay relative to the rectangles.
    const long long sourceRow = from.top + row * fromHeight / toHeight;
    const std::uint32_t* in = source.pixels.data() + sourceRow * source.width + from.left;
    std::uint32_t* out = pixels_.pixels + static_cast<std::ptrdiff_t>(to.top + row) * pixels_.pitch + to.left;
    if (sameWidth) {
      // With equal widths, column maps to column, so the visible run is copied in one call.
      std::copy(in + firstColumn, in + lastColumn, out + firstColumn);
    } else {
      for (int column = firstColumn; column < lastColumn; ++column) {
        out[column] = in[columns[static_cast<std::size_t>(column - firstColumn)]];
      }
    }
  }
}

HFONT CreateFontA(HDC dc, int height, int /*width*/, int /*escapement*/, int /*orientation*/,
                  int weight, DWORD /*italic*/, DWORD /*underline*/, DWORD /*strikeOut*/,
                  DWORD /*charSet*/, DWORD /*outPrecision*/, DWORD /*clipPrecision*/,
                  DWORD /*quality*/, DWORD /*pitchAndFamily*/, const char* face) {
  // Without a device context there is no text engine to ask for a font; a null face is passed as
  // empty text.
  if (dc == nullptr) return nullptr;
  return dc->Text().GetFont(face != nullptr ? face : "", height, weight);
}

HFONT SelectObject(HDC dc, HFONT font) { return dc != nullptr ? dc->SelectFont(font) : nullptr; }
bool DeleteObject(HFONT font) { return font != nullptr; }
int SetBkMode(HDC dc, int mode) { return dc != nullptr ? dc->SetBkMode(mode) : 0; }
COLORREF SetTextColor(HDC dc, COLORREF color) {
  return dc != nullptr ? dc->SetTextColor(color) : CLR_INVALID;
}

bool TextOutA(HDC dc, int x, int y, const char* text, int length) {
  // Negative lengths are refused, because the length becomes a string_view size.
  if (dc == nullptr || length < 0) return false;
  dc->TextOut(x, y, std::string_view(text, static_cast<std::size_t>(length)));
  return true;
}

bool ExtTextOutA(HDC dc, int x, int y, unsigned options, const RECT* rect, const char* text,
                 unsigned length, const int* /*dx*/) {
  if (dc == nullptr) return false;
  dc->ExtTextOut(x, y, options, rect, std::string_view(text, length));
  return true;
}

bool GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  if (dc == nullptr || size == nullptr || length < 0) return false;
  *size = dc->TextExtent(std::string_view(text, static_cast<std::size_t>(length)));
  return true;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  if (dc == nullptr || metrics == nullptr) return false;
  *metrics = dc->TextMetrics();
  return true;
}

COLORREF GetPixel(HDC dc, int x, int y) { return dc != nullptr ? dc->GetPixel(x, y) : CLR_INVALID; }
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  return dc != nullptr ? dc->SetPixel(x, y, color) : CLR_INVALID;
}
