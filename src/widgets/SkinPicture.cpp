/*
 * Keeps a decoded picture together with an FLTK RGB image built from it. Any change of picture or
 * of transparency rebuilds both the byte buffer and the image that reads from it. Each 0x00RRGGBB
 * pixel is unpacked into R, G and B bytes. When transparent, an alpha byte follows: 0 for the key
 * colour and 255 for every other colour.
 */
#include "widgets/SkinPicture.h"

#include <FL/Fl_Image.H>

namespace widgets {

SkinPicture::SkinPicture() = default;
SkinPicture::~SkinPicture() = default;

void SkinPicture::Assign(const platform::DecodedImage& picture) {
  picture_ = picture;
  Rebuild();
}

void SkinPicture::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Rebuild();
}

std::uint32_t SkinPicture::TransparentColor() const {
  if (Empty()) return 0;
  // Rows are stored top to bottom, so index (height - 1) * width is the first pixel of the last
  // row. For example, a 10 x 4 picture gives index 30.
  return picture_.pixels[static_cast<std::size_t>(picture_.height - 1) * picture_.width] & 0xFFFFFF;
}

void SkinPicture::Rebuild() {
  // The image is dropped before the buffer it reads from is cleared.
  image_.reset();
  channels_.clear();
  if (Empty()) return;
  const int depth = transparent_ ? 4 : 3;
  const std::uint32_t key = TransparentColor();
  channels_.reserve(picture_.pixels.size() * depth);
  for (const std::uint32_t pixel : picture_.pixels) {
    channels_.push_back(static_cast<unsigned char>(pixel >> 16));
    channels_.push_back(static_cast<unsigned char>(pixel >> 8));
    channels_.push_back(static_cast<unsigned char>(pixel));
    if (transparent_) channels_.push_back((pixel & 0xFFFFFF) == key ? 0 : 255);
  }
  // Fl_RGB_Image reads channels_ without copying it, so the buffer must stay unchanged while
  // image_ exists.
  image_ = std::make_unique<Fl_RGB_Image>(channels_.data(), picture_.width, picture_.height, depth);
}

void SkinPicture::Draw(int x, int y) {
  if (image_) image_->draw(x, y);
}

}  // namespace widgets
