#pragma once
// A picture composed in memory before it is copied to a window in one piece: the skinned
// controls and the dialog's header draw their pictures here, clipped to the canvas, opaque or
// with one colour keyed out.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/Blit.h"
#include "platform/ImageDecode.h"

namespace dialog::win32 {

class PixelCanvas {
 public:
  // Keeps the pixels when the size does not change, so repainting allocates nothing.
  void Resize(int width, int height);
  // The size of `window`'s client area.
  void FitClientArea(HWND window);
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(std::uint32_t rgb);
  // The picture's top-left corner at (x, y); what falls outside the canvas is cut off.
  void Draw(const platform::DecodedImage& picture, int x, int y);
  // As Draw, but the picture's pixels of colour `key` leave the canvas as it was.
  void DrawKeyed(const platform::DecodedImage& picture, int x, int y, std::uint32_t key);

  std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Copies the canvas to (x, y) of `dc`.
  void PaintTo(HDC dc, int x, int y) const;

 private:
  void DrawClipped(const platform::DecodedImage& picture, int x, int y, const std::uint32_t* key);

  std::vector<std::uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

// The colour that a picture keys out when drawn transparently: its bottom-left pixel's, as the
// form designer's bitmaps take it. An empty picture has none (0).
std::uint32_t BottomLeftColor(const platform::DecodedImage& picture);

// 0x00RRGGBB as GDI's COLORREF.
inline COLORREF ToColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace dialog::win32
