/*
 * Keeps a top-row-first buffer of 32-bit pixels that Fill, Draw and DrawKeyed compose and PaintTo
 * copies to a device context as one 32-bit DIB. Its size comes from Resize or FitClientArea and
 * should be set before drawing. Draw and DrawKeyed share DrawClipped, which cuts the picture to
 * the canvas and hands only the overlap to the platform copy routines.
 */
#include "platform/win32/dialog/PixelCanvas.h"

#include <algorithm>

namespace dialog::win32 {

void PixelCanvas::Resize(int width, int height) {
  // Negative sizes become 0, so the product never wraps and the canvas is simply empty.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
}

void PixelCanvas::FitClientArea(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle's origin is (0, 0), so right and bottom are its width and height.
  Resize(client.right, client.bottom);
}

void PixelCanvas::Fill(std::uint32_t rgb) { std::fill(pixels_.begin(), pixels_.end(), rgb); }

void PixelCanvas::Draw(const platform::DecodedImage& picture, int x, int y) { DrawClipped(picture, x, y, nullptr); }

void PixelCanvas::DrawKeyed(const platform::DecodedImage& picture, int x, int y, std::uint32_t key) {
  DrawClipped(picture, x, y, &key);
}

void PixelCanvas::DrawClipped(const platform::DecodedImage& picture, int x, int y, const std::uint32_t* key) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  // Example: a 100-wide picture at x = -10 on an 80-wide canvas gives left 0 and right min(90, 80)
  // = 80, so 80 columns are copied starting at the picture's column 10.
  const int right = std::min(x + picture.width, width_);
  const int bottom = std::min(y + picture.height, height_);
  // The picture misses the canvas entirely.
  if (right <= left || bottom <= top) return;
  const platform::PixelView target{pixels_.data(), width_, height_, width_};
  const platform::PixelView source{const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height,
                                   picture.width};
  if (key == nullptr) {
    platform::CopyPixels(target, left, top, source, left - x, top - y, right - left, bottom - top);
  } else {
    platform::CopyPixelsKeyed(target, left, top, source, left - x, top - y, right - left, bottom - top, *key);
  }
}

void PixelCanvas::PaintTo(HDC dc, int x, int y) const {
  // An empty canvas, such as one sized 0 by 0, paints nothing.
  if (pixels_.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0, 0, 0,
                    static_cast<UINT>(height_), pixels_.data(), &info, DIB_RGB_COLORS);
}

std::uint32_t BottomLeftColor(const platform::DecodedImage& picture) {
  if (picture.width <= 0 || picture.height <= 0) return 0;
  // The last row starts at (height - 1) * width, and its first pixel is the bottom-left one. For
  // example, a 4 by 3 picture gives index 8.
  return picture.pixels[static_cast<std::size_t>(picture.height - 1) * picture.width];
}

}  // namespace dialog::win32
