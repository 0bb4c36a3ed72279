#pragma once
// Decoding of the asset picture formats into 32-bit pixels (0x00RRGGBB, rows top-down).
#include <cstdint>
#include <memory>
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
// The size a bitmap of a kind DecodeBmp reads declares in its headers, read without decoding;
// false with a clear message when the headers are damaged or of another kind.
bool BmpSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error);

// Reads a JPEG picture's rows top to bottom, as many at a time as asked, so that a tall picture
// can be cut into bands without ever being decoded whole.
class JpegRowReader {
 public:
  JpegRowReader();
  ~JpegRowReader();
  JpegRowReader(const JpegRowReader&) = delete;
  JpegRowReader& operator=(const JpegRowReader&) = delete;

  // Reads the header and gets ready for the first row; false with a clear message when the
  // bytes are not a JPEG picture we can read. The bytes must outlive the reader.
  bool Open(std::span<const std::uint8_t> bytes, std::string& error);
  int Width() const;
  int Height() const;
  // Rows read so far.
  int RowsRead() const;
  // Decodes the next `count` rows into `out` (`count` x Width() values); false with a clear
  // message when the data are damaged or fewer rows are left. Damage found after the last row
  // fails the call that reads it.
  bool ReadRows(std::uint32_t* out, int count, std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The kind told by the file's signature.
ImageKind DetectImageKind(std::span<const std::uint8_t> bytes);
// Decodes by signature.
ImageResult DecodeImage(std::span<const std::uint8_t> bytes);

}  // namespace platform
