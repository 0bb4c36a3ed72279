/*
 * Holds a picture either as embedded file bytes, of which only the size is read at load, or as
 * assigned decoded pixels. Pixels decodes the file on each call, and TPictureRows hands out rows
 * in bands, reading a JPEG forward through a row reader and decoding any other file whole once.
 * After file reads, the resource pages are dropped until the next read.
 */
#include "platform/TPicture.h"

#include <algorithm>

#include "platform/MemoryRelease.h"
#include "platform/Resources.h"

bool TPicture::LoadFromResource(std::string_view name, std::string& error) {
  const auto bytes = platform::FindResource(name);
  if (bytes.empty()) {
    error = "no embedded picture named " + std::string(name);
    return false;
  }
  return Load(bytes, error);
}

bool TPicture::JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
  // A JPEG must begin with FF D8. Each segment after that is FF, a marker and a big-endian length
  // that counts its own two bytes.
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
    // Markers C0 to CF are frame headers except C4, C8 and CC. A frame header holds the precision
    // byte, then the height and then the width.
    const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      // A length of 7 or more keeps the width bytes at at+7 and at+8 inside the segment, which has
      // already been checked to fit.
      if (length < 7) return false;
      height = (bytes[at + 5] << 8) | bytes[at + 6];
      width = (bytes[at + 7] << 8) | bytes[at + 8];
      return width > 0 && height > 0;
    }
    at += 2 + length;
  }
  return false;
}

bool TPicture::Load(std::span<const std::uint8_t> bytes, std::string& error) {
  // Everything is cleared first, so a failed load leaves an empty picture with no class name.
  bitmap_ = {};
  file_ = {};
  className_.clear();
  width_ = height_ = 0;
  const platform::ImageKind kind = platform::DetectImageKind(bytes);
  if (kind == platform::ImageKind::Jpeg) {
    // Decoded when its pixels are needed; only the header is read now.
    if (!JpegSize(bytes, width_, height_)) {
      width_ = height_ = 0;
      error = "JPEG picture without a readable frame header";
      return false;
    }
    className_ = "TJPEGImage";
  } else if (kind == platform::ImageKind::Bitmap) {
    // Likewise: the sprite sheets of the scene are large bitmaps, decoded when they are cut.
    if (!platform::BmpSize(bytes, width_, height_, error)) {
      width_ = height_ = 0;
      return false;
    }
    className_ = "TBitmap";
  } else {
    // Decoded once to find it whole; the pixels are made again when they are needed.
    const platform::ImageResult decoded = platform::DecodeImage(bytes);
    platform::DropResourcePages(bytes);
    if (!decoded) {
      error = decoded.Error();
      return false;
    }
    width_ = decoded.Image().width;
    height_ = decoded.Image().height;
    className_ = "TGIFImage";
  }
  // Every kind keeps only its file bytes and leaves bitmap_ empty, so later pixels come from
  // decoding file_.
  file_ = bytes;
  return true;
}

void TPicture::AssignBitmap(const platform::DecodedImage& bitmap) {
  className_ = "TBitmap";
  width_ = bitmap.width;
  height_ = bitmap.height;
  bitmap_ = bitmap;
  file_ = {};
}

// The file bytes are copied too, so the class name says TBitmap while the pixels still come from
// the source's file.
void TPicture::AssignBitmapOf(const TPicture& source) {
  className_ = "TBitmap";
  width_ = source.width_;
  height_ = source.height_;
  bitmap_ = source.bitmap_;
  file_ = source.file_;
}

const platform::DecodedImage& TPicture::Pixels(platform::DecodedImage& scratch) const {
  // An assigned bitmap is returned as it is. A file is decoded afresh on every call, and a failed
  // decode leaves an empty image in scratch.
  if (file_.empty()) return bitmap_;
  platform::ImageResult decoded = platform::DecodeImage(file_);
  platform::DropResourcePages(file_);
  scratch = decoded ? std::move(decoded).Image() : platform::DecodedImage{};
  return scratch;
}

TPictureRows::TPictureRows(const TPicture& picture) : picture_(picture) {}

// The file was read for the bands; it is not needed in memory until the next reading.
TPictureRows::~TPictureRows() { platform::DropResourcePages(picture_.file_); }

const platform::DecodedImage* TPictureRows::Rows(int top, int count, int& firstRow) {
  // Bands that reach past the picture are refused: for height 100, top 90 with count 10 passes,
  // but count 11 fails.
  if (top < 0 || count <= 0 || count > picture_.height_ - top) return nullptr;
  std::string error;
  if (picture_.file_.empty() || platform::DetectImageKind(picture_.file_) != platform::ImageKind::Jpeg) {
    if (!picture_.file_.empty() && whole_.pixels.empty()) {
      platform::ImageResult decoded = platform::DecodeImage(picture_.file_);
      if (!decoded) return nullptr;
      whole_ = std::move(decoded).Image();
    }
    // Non-JPEG pictures are returned whole, with firstRow set to top, so the caller indexes from
    // that row.
    const platform::DecodedImage& image = picture_.file_.empty() ? picture_.bitmap_ : whole_;
    if (image.height != picture_.height_) return nullptr;
    firstRow = top;
    return &image;
  }
  // The reader only moves forward, so a band that starts above the rows already read opens a new
  // reader from the start.
  if (!jpeg_ || jpeg_->RowsRead() > top) {
    jpeg_ = std::make_unique<platform::JpegRowReader>();
    if (!jpeg_->Open(picture_.file_, error)) return nullptr;
  }
  if (jpeg_->Height() != picture_.height_) return nullptr;
  band_.width = jpeg_->Width();
  band_.height = count;
  band_.pixels.resize(static_cast<std::size_t>(band_.width) * count);
  // Rows above the band are read into it and passed over.
  while (jpeg_->RowsRead() < top) {
    // For example, with top 25 and count 10, this reads 10, 10 and then 5 rows into the band
    // before the band's own rows.
    if (!jpeg_->ReadRows(band_.pixels.data(), std::min(count, top - jpeg_->RowsRead()), error)) return nullptr;
  }
  if (!jpeg_->ReadRows(band_.pixels.data(), count, error)) return nullptr;
  // The band holds only the requested rows, so they start at its row 0.
  firstRow = 0;
  return &band_;
}
