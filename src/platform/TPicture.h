#pragma once
// A picture as the form designer stores it: the graphic's class name ("TJPEGImage", "TBitmap",
// "TGIFImage") and its pixels. Pictures come from the embedded assets; JPEG pictures keep only
// their compressed bytes and are decoded when asked.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ImageDecode.h"

class TPicture {
 public:
  // Loads the embedded asset `name`; false with a reason when it is missing or broken.
  bool LoadFromResource(std::string_view name, std::string& error);
  bool LoadFromBytes(std::span<const std::uint8_t> bytes, std::string& error);

  // The size a JPEG file declares in its frame header, read without decoding.
  static bool JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height);
  // Makes the picture a bitmap with these pixels (a copy of another picture's bitmap).
  void AssignBitmap(const platform::DecodedImage& bitmap);

  // "" when empty.
  const std::string& GraphicClassName() const { return className_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return className_.empty(); }

  // The picture's pixels: the bitmap itself, or a JPEG decoded into `scratch` (empty if the
  // JPEG data turn out to be broken).
  const platform::DecodedImage& Pixels(platform::DecodedImage& scratch) const;
  // The bitmap of a bitmap or GIF picture (empty for a JPEG picture, which has none of its own).
  const platform::DecodedImage& Bitmap() const { return bitmap_; }

 private:
  bool Load(std::span<const std::uint8_t> bytes, bool embedded, std::string& error);

  std::string className_;
  int width_ = 0;
  int height_ = 0;
  std::span<const std::uint8_t> jpeg_;  // embedded bytes: live as long as the program
  std::vector<std::uint8_t> ownedJpeg_;
  platform::DecodedImage bitmap_;
};
