/*
 * Rearranges 0x00RRGGBB words in place for an X image. Each 8-bit channel is moved to its mask's
 * lowest bit, and the word's bytes are reversed when the image's byte order is not the
 * processor's. Images that already take the words as they are are left untouched.
 */
#include "platform/x11/XPixelLayout.h"

#include <bit>

namespace platform {
namespace {

int ShiftOf(unsigned long mask) {
  return mask == 0 ? 0 : std::countr_zero(mask);
}

// LSBFirst is the order of a little-endian processor and MSBFirst that of a big-endian one.
bool NativeByteOrder(const XImage& image) {
  return image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

}  // namespace

bool IsNativePixelLayout(const XImage& image, const Visual& visual) {
  return NativeByteOrder(image) && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 &&
         visual.blue_mask == 0xFF;
}

void ConvertToPixelLayout(const XImage& image, const Visual& visual, std::uint8_t* pixels, std::ptrdiff_t pitch,
                          int areaX, int areaY, int areaWidth, int areaHeight) {
  if (IsNativePixelLayout(image, visual)) return;
  const bool native = NativeByteOrder(image);
  const int red = ShiftOf(visual.red_mask);
  const int green = ShiftOf(visual.green_mask);
  const int blue = ShiftOf(visual.blue_mask);
  for (int y = areaY; y < areaY + areaHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * pitch);
    for (int x = areaX; x < areaX + areaWidth; ++x) {
      const std::uint32_t p = row[x];
      // Example: with masks 0xFF, 0xFF00 and 0xFF0000 (blue highest), 0x00112233 becomes
      // 0x00332211.
      std::uint32_t value = (((p >> 16) & 0xFF) << red) | (((p >> 8) & 0xFF) << green) | ((p & 0xFF) << blue);
      if (!native) value = __builtin_bswap32(value);
      row[x] = value;
    }
  }
}

}  // namespace platform
