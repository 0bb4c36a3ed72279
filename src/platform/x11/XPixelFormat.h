#pragma once
// The program's one conversion of pixels for X: our 0x00RRGGBB words into the format of a
// window's visual (its channel masks, and the image's byte order where the words are written
// as they are).
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace platform {

class XPixelFormat {
 public:
  // The format of `image`, made for a drawable of `visual`.
  XPixelFormat(const Visual& visual, const XImage& image);

  // The visual's pixel value of a colour, as XPutPixel takes it (any depth).
  unsigned long Value(std::uint32_t rgb) const;

  // True when 32-bit images take our words as they are.
  bool Native() const { return native_; }
  // Rewrites an area of 32-bit pixels (rows `pitch` bytes apart) in the image's format; for an
  // image of 32 bits per pixel only. The caller keeps the area inside the rows.
  void Convert(std::uint8_t* pixels, std::ptrdiff_t pitch, int x, int y, int width, int height) const;

 private:
  struct Channel {
    int shift = 0;  // of the mask's lowest bit
    int bits = 0;   // width of the mask
    unsigned long Place(std::uint32_t value8) const;
  };
  Channel red_;
  Channel green_;
  Channel blue_;
  bool swapBytes_ = false;  // the image's byte order is not the processor's
  bool native_ = false;
};

}  // namespace platform
