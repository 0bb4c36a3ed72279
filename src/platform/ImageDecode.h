#pragma once
// Decoding of the asset picture formats into 32-bit pixels (0x00RRGGBB, rows top-down).
#include <cstdint>
#include <memory>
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
bool DecodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error);

}  // namespace platform
