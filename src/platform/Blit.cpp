#include "platform/Blit.h"

#include <algorithm>
#include <cstring>

namespace platform {

void FillPixels(const PixelView& target, int x, int y, int width, int height, std::uint32_t value) {
  for (int row = 0; row < height; ++row) {
    std::uint32_t* line = target.pixels + static_cast<std::ptrdiff_t>(y + row) * target.pitch + x;
    std::fill_n(line, width, value);
  }
}

void CopyPixels(const PixelView& target, int dx, int dy, const PixelView& source, int sx, int sy,
                int width, int height) {
  const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  for (int row = 0; row < height; ++row) {
    std::uint32_t* to = target.pixels + static_cast<std::ptrdiff_t>(dy + row) * target.pitch + dx;
    const std::uint32_t* from =
        source.pixels + static_cast<std::ptrdiff_t>(sy + row) * source.pitch + sx;
    std::memmove(to, from, bytes);
  }
}

// A select without a branch per pixel, so the compiler can vectorise the row.
static void CopyRowKeyed(std::uint32_t* __restrict to, const std::uint32_t* __restrict from,
                         int width, std::uint32_t key) {
  for (int i = 0; i < width; ++i) {
    const std::uint32_t s = from[i];
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(s == key);
    to[i] = (to[i] & keep) | (s & ~keep);
  }
}

void CopyPixelsKeyed(const PixelView& target, int dx, int dy, const PixelView& source, int sx,
                     int sy, int width, int height, std::uint32_t key) {
  for (int row = 0; row < height; ++row) {
    std::uint32_t* to = target.pixels + static_cast<std::ptrdiff_t>(dy + row) * target.pitch + dx;
    const std::uint32_t* from =
        source.pixels + static_cast<std::ptrdiff_t>(sy + row) * source.pitch + sx;
    CopyRowKeyed(to, from, width, key);
  }
}

}  // namespace platform
