#pragma once
// Decoding of the asset picture formats into 32-bit pixels (0x00RRGGBB, rows top-down).
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The picture classes of the form designer, told apart by the sprites ("TJPEGImage" pictures
// are cut from a decoded copy).
enum class ImageKind { Unknown, Jpeg, Bitmap, Gif };

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height values, 0x00RRGGBB, top row first
};

// Pictures beyond these sizes are refused before anything is allocated for them (the largest
// asset is 1024 x 10908).
inline constexpr std::int64_t kMaxImageSide = 65535;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 25;

// What a decoder gives: the picture, or a clear message why there is none.
class [[nodiscard]] ImageResult {
 public:
  // A decoder returns its picture as it is.
  ImageResult(DecodedImage image) : outcome_(std::in_place_index<0>, std::move(image)) {}
  static ImageResult Failure(std::string why) { return ImageResult(std::move(why)); }

  bool Ok() const { return outcome_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  // The picture; only when Ok.
  const DecodedImage& Image() const& { return std::get<0>(outcome_); }
  DecodedImage Image() && { return std::get<0>(std::move(outcome_)); }
  // Why there is no picture; only when not Ok.
  const std::string& Error() const { return std::get<1>(outcome_); }

 private:
  explicit ImageResult(std::string why) : outcome_(std::in_place_index<1>, std::move(why)) {}

  std::variant<DecodedImage, std::string> outcome_;
};

// None of the decoders reads or writes outside the given bytes.
ImageResult DecodeJpeg(std::span<const std::uint8_t> bytes);
ImageResult DecodeGif(std::span<const std::uint8_t> bytes);
// 8-bit palette bitmaps, uncompressed or run-length coded, bottom-up or top-down.
// Also reads 24-bit and 32-bit uncompressed bitmaps (the dialog's skins).
ImageResult DecodeBmp(std::span<const std::uint8_t> bytes);

// The kind told by the file's signature.
ImageKind DetectImageKind(std::span<const std::uint8_t> bytes);
// Decodes by signature.
ImageResult DecodeImage(std::span<const std::uint8_t> bytes);

}  // namespace platform
