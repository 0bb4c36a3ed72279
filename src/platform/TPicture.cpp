#include "platform/TPicture.h"

#include "platform/Resources.h"

bool TPicture::LoadFromResource(std::string_view name, std::string& error) {
  const auto bytes = platform::FindResource(name);
  if (bytes.empty()) {
    error = "no embedded picture named " + std::string(name);
    return false;
  }
  return Load(bytes, true, error);
}

bool TPicture::LoadFromBytes(std::span<const std::uint8_t> bytes, std::string& error) {
  return Load(bytes, false, error);
}

bool TPicture::JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return false;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = (static_cast<std::size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
    if (length < 2 || at + 2 + length > bytes.size()) return false;
    const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      if (length < 7) return false;
      height = (bytes[at + 5] << 8) | bytes[at + 6];
      width = (bytes[at + 7] << 8) | bytes[at + 8];
      return width > 0 && height > 0;
    }
    at += 2 + length;
  }
  return false;
}

bool TPicture::Load(std::span<const std::uint8_t> bytes, bool embedded, std::string& error) {
  bitmap_ = {};
  jpeg_ = {};
  ownedJpeg_.clear();
  className_.clear();
  width_ = height_ = 0;
  if (platform::DetectImageKind(bytes) == platform::ImageKind::Jpeg) {
    // Decoded when its pixels are needed; only the header is read now.
    if (!JpegSize(bytes, width_, height_)) {
      error = "JPEG picture without a readable frame header";
      return false;
    }
    if (embedded) {
      jpeg_ = bytes;
    } else {
      ownedJpeg_.assign(bytes.begin(), bytes.end());
      jpeg_ = ownedJpeg_;
    }
    className_ = "TJPEGImage";
    return true;
  }
  platform::ImageResult decoded = platform::DecodeImage(bytes);
  if (!decoded) {
    error = decoded.Error();
    return false;
  }
  bitmap_ = std::move(decoded).Image();
  width_ = bitmap_.width;
  height_ = bitmap_.height;
  className_ = platform::DetectImageKind(bytes) == platform::ImageKind::Gif ? "TGIFImage" : "TBitmap";
  return true;
}

void TPicture::AssignBitmap(const platform::DecodedImage& bitmap) {
  className_ = "TBitmap";
  width_ = bitmap.width;
  height_ = bitmap.height;
  bitmap_ = bitmap;
  jpeg_ = {};
  ownedJpeg_.clear();
}

const platform::DecodedImage& TPicture::Pixels(platform::DecodedImage& scratch) const {
  if (className_ != "TJPEGImage") return bitmap_;
  platform::ImageResult decoded = platform::DecodeJpeg(jpeg_);
  scratch = decoded ? std::move(decoded).Image() : platform::DecodedImage{};
  return scratch;
}
