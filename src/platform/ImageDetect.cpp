// Tells the asset picture formats apart by their first bytes and hands them to their reader.
#include <string>
#include <string_view>

#include "platform/ImageDecode.h"

namespace platform {
namespace {

// True only when there are at least as many bytes as the signature has and each leading byte
// matches it.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view signature) {
  if (bytes.size() < signature.size()) return false;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(signature[i])) return false;
  }
  return true;
}

}  // namespace

ImageKind DetectImageKind(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return ImageKind::Jpeg;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return ImageKind::Gif;
  // Only two leading bytes are checked for a bitmap, so any data starting with them goes to
  // DecodeBmp.
  if (StartsWith(bytes, "BM")) return ImageKind::Bitmap;
  return ImageKind::Unknown;
}

// The choice rests only on the leading bytes; all further checking is left to the chosen decoder.
ImageResult DecodeImage(std::span<const std::uint8_t> bytes) {
  switch (DetectImageKind(bytes)) {
    case ImageKind::Jpeg:
      return DecodeJpeg(bytes);
    case ImageKind::Gif:
      return DecodeGif(bytes);
    case ImageKind::Bitmap:
      return DecodeBmp(bytes);
    // Unknown falls through to the single failure return below.
    case ImageKind::Unknown:
      break;
  }
  return ImageResult::Failure("not a JPEG, GIF or BMP picture");
}

}  // namespace platform
