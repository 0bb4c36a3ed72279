#pragma once
// The plain twins of the fast pixel loops (Blit, ScaleRow): one pixel at a time, slow and
// obviously correct. Tests hold every fast loop against its twin; the product runs a twin only
// where the processor offers nothing faster. Clipping is the caller's, as for the fast loops.
#include <cstdint>

#include "platform/Blit.h"

namespace platform {

void PlainFillPixels(const PixelView& target, int x, int y, int width, int height, std::uint32_t value);

void PlainCopyPixels(const PixelView& target, int dx, int dy, const PixelView& source, int sx, int sy,
                     int width, int height);

void PlainCopyPixelsKeyed(const PixelView& target, int dx, int dy, const PixelView& source, int sx,
                          int sy, int width, int height, std::uint32_t key);

// Target pixel x takes source pixel columns[x].
void PlainScaleRow(const std::uint32_t* source, int sourceWidth, std::uint32_t* target, const int* columns,
                   int width);

}  // namespace platform
