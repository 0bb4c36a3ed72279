// Our bitmap reader on arbitrary bytes: it must not crash or read outside them, and a picture
// it accepts must be whole and within the size limits.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::ImageResult result = platform::DecodeBmp(std::span<const std::uint8_t>(data, size));
  if (!result) {
    if (result.Error().empty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  const platform::DecodedImage& image = result.Image();
  if (image.width <= 0 || image.height <= 0) __builtin_trap();
  if (image.width > platform::kMaxImageSide || image.height > platform::kMaxImageSide) __builtin_trap();
  if (static_cast<std::int64_t>(image.width) * image.height > platform::kMaxImagePixels) __builtin_trap();
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    __builtin_trap();
  }
  for (const std::uint32_t pixel : image.pixels) {
    if (pixel > 0x00FFFFFF) __builtin_trap();  // no alpha byte
  }
  return 0;
}
