#include "platform/PlainPixels.h"

#include <cstddef>
#include <functional>

namespace platform {
namespace {

std::uint32_t& At(const PixelView& view, int x, int y) {
  return view.pixels[static_cast<std::ptrdiff_t>(y) * view.pitch + x];
}

// Copies pixel by pixel, skipping source pixels equal to *key when there is a key. Where the
// target lies after the source in the same memory the walk goes backwards, so that every source
// pixel is read before it is overwritten: the result is the source as it was before the copy.
void CopyEach(const PixelView& target, int dx, int dy, const PixelView& source, int sx, int sy, int width,
              int height, const std::uint32_t* key) {
  if (width <= 0 || height <= 0) return;
  const bool backwards = std::less<const std::uint32_t*>()(&At(source, sx, sy), &At(target, dx, dy));
  for (int i = 0; i < height; ++i) {
    const int row = backwards ? height - 1 - i : i;
    for (int j = 0; j < width; ++j) {
      const int column = backwards ? width - 1 - j : j;
      const std::uint32_t pixel = At(source, sx + column, sy + row);
      if (key == nullptr || pixel != *key) At(target, dx + column, dy + row) = pixel;
    }
  }
}

}  // namespace

void PlainFillPixels(const PixelView& target, int x, int y, int width, int height, std::uint32_t value) {
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) At(target, x + column, y + row) = value;
  }
}

void PlainCopyPixels(const PixelView& target, int dx, int dy, const PixelView& source, int sx, int sy,
                     int width, int height) {
  CopyEach(target, dx, dy, source, sx, sy, width, height, nullptr);
}

void PlainCopyPixelsKeyed(const PixelView& target, int dx, int dy, const PixelView& source, int sx,
                          int sy, int width, int height, std::uint32_t key) {
  CopyEach(target, dx, dy, source, sx, sy, width, height, &key);
}

void PlainScaleRow(const std::uint32_t* source, int /*sourceWidth*/, std::uint32_t* target, const int* columns,
                   int width) {
  for (int x = 0; x < width; ++x) target[x] = source[columns[x]];
}

}  // namespace platform
