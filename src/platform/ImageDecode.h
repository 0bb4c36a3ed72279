#pragma once
// Decoding of the asset picture formats into 32-bit pixels (0x00RRGGBB, rows top-down).
#include <cstdint>
#include <span>
#include <string>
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

// Each decoder returns true and fills `out`, or returns false with a clear message in `error`
// and leaves `out` empty. None reads or writes outside the given bytes.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error);
bool DecodeGif(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error);
// 8-bit palette bitmaps, uncompressed or run-length coded, bottom-up or top-down.
// Also reads 24-bit and 32-bit uncompressed bitmaps (the dialog's skins).
bool DecodeBmp(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error);

// The kind told by the file's signature.
ImageKind DetectImageKind(std::span<const std::uint8_t> bytes);
// Decodes by signature.
bool DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error);

}  // namespace platform
