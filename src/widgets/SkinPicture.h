#pragma once
// A picture owned by a skinned control: a copy of the decoded pixels, drawn at its own size,
// either opaque or with one colour keyed out. The automatic transparent colour is the colour
// of the picture's bottom-left pixel, as the form designer's bitmaps take it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ImageDecode.h"

class Fl_RGB_Image;

namespace widgets {

class SkinPicture {
 public:
  SkinPicture();
  ~SkinPicture();
  SkinPicture(const SkinPicture&) = delete;
  SkinPicture& operator=(const SkinPicture&) = delete;

  void Assign(const platform::DecodedImage& picture);
  bool Empty() const { return picture_.width <= 0 || picture_.height <= 0; }
  int Width() const { return picture_.width; }
  int Height() const { return picture_.height; }
  const platform::DecodedImage& Pixels() const { return picture_; }

  // Keys out the bottom-left pixel's colour when drawn.
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }
  // The keyed colour (0x00RRGGBB); meaningful only for a picture that is not empty.
  std::uint32_t TransparentColor() const;

  // Draws at (x, y) of the current drawing surface; an empty picture draws nothing.
  void Draw(int x, int y);

 private:
  void Rebuild();

  platform::DecodedImage picture_;
  bool transparent_ = false;
  std::vector<unsigned char> channels_;  // what image_ points into: RGB, or RGBA when keyed
  std::unique_ptr<Fl_RGB_Image> image_;
};

}  // namespace widgets
