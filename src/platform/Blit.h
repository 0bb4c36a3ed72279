#pragma once
// Row loops over 32-bit pixels. They leave clipping to their callers: every rectangle passed
// must lie inside both buffers. A copy within one buffer may overlap itself: the target gets
// the source as it was before the copy. Their plain twins are in PlainPixels.h.
#include <cstdint>

namespace platform {

struct PixelView {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // in pixels
};

void FillPixels(const PixelView& target, int x, int y, int width, int height, std::uint32_t value);

// Copies width x height pixels from (sx, sy) of the source to (dx, dy) of the target.
void CopyPixels(const PixelView& target, int dx, int dy, const PixelView& source, int sx, int sy,
                int width, int height);

// As CopyPixels, but source pixels equal to `key` leave the target as it was.
void CopyPixelsKeyed(const PixelView& target, int dx, int dy, const PixelView& source, int sx,
                     int sy, int width, int height, std::uint32_t key);

}  // namespace platform
