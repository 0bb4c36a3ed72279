#pragma once
// Our pixels are 0x00RRGGBB in native byte order; an X visual with other channel masks or the
// other byte order gets them rearranged before they are sent.
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace platform {

// True when `image` of `visual` takes 0x00RRGGBB words as they are.
bool IsNativePixelLayout(const XImage& image, const Visual& visual);

// Rearranges an area of 32-bit pixels (rows `pitch` bytes apart) for `image` of `visual`.
void ConvertToPixelLayout(const XImage& image, const Visual& visual, std::uint8_t* pixels, std::ptrdiff_t pitch,
                          int areaX, int areaY, int areaWidth, int areaHeight);

}  // namespace platform
