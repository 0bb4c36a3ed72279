/*
 * Keeps a tightly packed copy of the last presented frame and hands out copies with the brightness
 * ramp applied. Reset blanks it to black, Store replaces it row by row, and CopyShown applies the
 * ramp one row at a time.
 */
#include "platform/PublishedFrame.h"

#include <cstddef>
#include <cstring>

namespace platform {

void PublishedFrame::Reset(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
  pixels.assign(static_cast<std::size_t>(newWidth) * newHeight, 0);
  present = false;
}

void PublishedFrame::Store(const std::uint32_t* source, int newWidth, int newHeight, int pitch) {
  if (newWidth != width || newHeight != height) {
    width = newWidth;
    height = newHeight;
    // Only a change of size resizes; the row copies below then overwrite every pixel, so no old
    // pixel stays.
    pixels.resize(static_cast<std::size_t>(newWidth) * newHeight);
  }
  for (int y = 0; y < newHeight; ++y) {
    // The source rows are pitch pixels apart, but the stored rows are packed at width pixels.
    std::memcpy(pixels.data() + static_cast<std::ptrdiff_t>(y) * newWidth,
                source + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(newWidth) * 4);
  }
  present = true;
}

bool PublishedFrame::CopyShown(std::vector<std::uint32_t>& out, int& outWidth, int& outHeight) const {
  if (!present) return false;
  outWidth = width;
  outHeight = height;
  out.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); i += static_cast<std::size_t>(width)) {
    // Each call applies the ramp to one row of width pixels.
    gamma.Apply(pixels.data() + i, out.data() + i, width);
  }
  return true;
}

}  // namespace platform
