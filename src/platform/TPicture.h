#pragma once
// A picture as the form designer stores it: the graphic's class name ("TJPEGImage", "TBitmap",
// "TGIFImage") and its pixels. Pictures come from the embedded assets and keep only the file's
// bytes, which live as long as the program: the pixels are decoded when asked and let go by
// the asker, so a picture costs no memory of its own once its sprite has made its surfaces.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ImageDecode.h"

class TPicture {
 public:
  // Loads the embedded asset `name`; false with a reason when it is missing or broken. A JPEG
  // or bitmap is only checked by its headers here; damage in its pixel data leaves the rows
  // that TPictureRows gives unavailable.
  bool LoadFromResource(std::string_view name, std::string& error);

  // The size a JPEG file declares in its frame header, read without decoding.
  static bool JpegSize(std::span<const std::uint8_t> bytes, int& width, int& height);
  // Makes the picture a bitmap with these pixels.
  void AssignBitmap(const platform::DecodedImage& bitmap);
  // Makes the picture a bitmap with the pixels of `source` (a copy of another picture's
  // bitmap); a picture read from an asset shares the asset's bytes instead of its pixels.
  void AssignBitmapOf(const TPicture& source);

  // "" when empty.
  const std::string& GraphicClassName() const { return className_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return className_.empty(); }

  // The picture's pixels: its own bitmap, or its file decoded into `scratch` (empty if the
  // data turn out to be broken).
  const platform::DecodedImage& Pixels(platform::DecodedImage& scratch) const;

 private:
  friend class TPictureRows;

  bool Load(std::span<const std::uint8_t> bytes, std::string& error);

  std::string className_;
  int width_ = 0;
  int height_ = 0;
  std::span<const std::uint8_t> file_;  // embedded bytes: live as long as the program
  platform::DecodedImage bitmap_;       // pixels given by AssignBitmap
};

// A picture's rows, band by band from the top: a JPEG file is decoded a band at a time and
// never whole; any other picture is decoded once and its bands are read from that.
class TPictureRows {
 public:
  // `picture` must outlive the reader and stay unchanged meanwhile.
  explicit TPictureRows(const TPicture& picture);
  ~TPictureRows();
  TPictureRows(const TPictureRows&) = delete;
  TPictureRows& operator=(const TPictureRows&) = delete;

  // The image that holds the picture's rows [top, top + count), which begin at its row
  // `firstRow`; null when the picture cannot give them (broken data, rows outside it). Bands
  // are cheapest asked from the top down: going back to an earlier row of a JPEG decodes it
  // again from its start.
  const platform::DecodedImage* Rows(int top, int count, int& firstRow);

 private:
  const TPicture& picture_;
  platform::DecodedImage whole_;  // a picture other than a JPEG file, decoded
  platform::DecodedImage band_;   // the last band of a JPEG file
  std::unique_ptr<platform::JpegRowReader> jpeg_;
};
