/*
 * Turns 0x00RRGGBB words into a visual's pixel values. The constructor reads where each channel
 * mask starts and how wide it is, and notes whether the image's byte order differs from the
 * processor's. Value scales and places each 8-bit channel. Convert rewrites an area of 32-bit
 * words in place through Value, reversing their bytes when the orders differ, and does nothing
 * when the format is native.
 */
#include "platform/x11/XPixelFormat.h"

#include <bit>

namespace platform {
namespace {

// An empty mask gives shift 0, because countr_zero of 0 is the type's full width, and shifting by
// that much is undefined.
int ShiftOf(unsigned long mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

}  // namespace

unsigned long XPixelFormat::Channel::Place(std::uint32_t value8) const {
  // A channel wider than 8 bits gets low zero bits, and a narrower one keeps its top bits.
  // Example: 200 in a 5-bit channel is 200 >> 3 = 25, and in a 10-bit channel it is 200 << 2 =
  // 800.
  const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value8) << (bits - 8) : value8 >> (8 - bits);
  return scaled << shift;
}

XPixelFormat::XPixelFormat(const Visual& visual, const XImage& image)
    : red_{ShiftOf(visual.red_mask), std::popcount(visual.red_mask)},
      green_{ShiftOf(visual.green_mask), std::popcount(visual.green_mask)},
      blue_{ShiftOf(visual.blue_mask), std::popcount(visual.blue_mask)},
      swapBytes_(image.byte_order != (std::endian::native == std::endian::little ? LSBFirst : MSBFirst)) {
  native_ = !swapBytes_ && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
}

unsigned long XPixelFormat::Value(std::uint32_t rgb) const {
  return red_.Place((rgb >> 16) & 0xFF) | green_.Place((rgb >> 8) & 0xFF) | blue_.Place(rgb & 0xFF);
}

void XPixelFormat::Convert(std::uint8_t* pixels, std::ptrdiff_t pitch, int x, int y, int width, int height) const {
  if (native_) return;
  for (int row = y; row < y + height; ++row) {
    auto* words = reinterpret_cast<std::uint32_t*>(pixels + row * pitch);
    for (int column = x; column < x + width; ++column) {
      // The image has 32 bits per pixel, so the value is cut to 32 bits before the optional byte
      // swap.
      auto value = static_cast<std::uint32_t>(Value(words[column]));
      if (swapBytes_) value = __builtin_bswap32(value);
      words[column] = value;
    }
  }
}

}  // namespace platform
