// Our own reader of Windows bitmaps: 8-bit palette pictures, uncompressed or run-length coded
// (RLE8), bottom-up or top-down, and, for the dialog's skins, 24-bit and 32-bit uncompressed.
// Every read is checked against the end of the given bytes and every write against the
// picture, so a damaged or hostile file ends in an error and never in a stray access.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageDecode.h"

namespace platform {
namespace {

// The info header starts right after these 14 bytes, and its first field, at offset 14, is its own
// size.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
// ReadSupportedHeader accepts only these three, and 3 only with 32 bits per pixel.
constexpr std::uint32_t kCompressionBitfields = 3;

// Little-endian reads that fail instead of running past the end.
class ByteReader {
 public:
  // Holds a view of the bytes and does not copy them, so they must outlive the reader.
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint16_t> U16(std::size_t at) const {
    // Written as a subtraction rather than at + 2 > size, so a huge offset cannot wrap around;
    // with size 10, at 9 leaves 1 byte and fails.
    if (at > bytes_.size() || bytes_.size() - at < 2) return std::nullopt;
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::optional<std::uint32_t> U32(std::size_t at) const {
    if (at > bytes_.size() || bytes_.size() - at < 4) return std::nullopt;
    return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
  }
  // The same four bytes as two's complement: 0xFFFFFF9C reads as -100, the form a top-down height
  // takes.
  std::optional<std::int32_t> I32(std::size_t at) const {
    const auto value = U32(at);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

struct BmpHeader {
  std::uint32_t pixelOffset = 0;
  std::uint32_t infoSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // positive; see topDown
  bool topDown = false;
  int bitsPerPixel = 0;
  std::uint32_t compression = kCompressionNone;
  std::uint32_t colorsUsed = 0;
  // Set by ReadHeader to the byte just after the info header.
  std::size_t paletteOffset = 0;
  // 4 bytes per entry; ReadHeader sets 3 for the 12-byte header.
  std::size_t paletteEntrySize = 4;
};

// Returns false so a caller can write return Fail(...); the message gets the same "BMP: " prefix
// as DecodeBmp's own refusals.
bool Fail(std::string& error, std::string message) {
  error = "BMP: " + std::move(message);
  return false;
}

bool ReadHeader(std::span<const std::uint8_t> bytes, BmpHeader& header, std::string& error) {
  const ByteReader reader(bytes);
  // 18 bytes cover the 14-byte file header and the info size field, so the unchecked dereferences
  // of U32(10) and U32(14) below always have their bytes.
  if (bytes.size() < kFileHeaderSize + 4) return Fail(error, "file too short for its headers");
  if (bytes[0] != 'B' || bytes[1] != 'M') return Fail(error, "no 'BM' signature");
  header.pixelOffset = *reader.U32(10);
  header.infoSize = *reader.U32(14);

  if (header.infoSize == 12) {  // the old OS/2 core header: 16-bit sizes, 3-byte palette entries
    const auto width = reader.U16(18);
    const auto height = reader.U16(20);
    const auto bits = reader.U16(24);
    if (!width || !height || !bits) return Fail(error, "truncated info header");
    header.width = *width;
    header.height = *height;
    header.bitsPerPixel = *bits;
    header.paletteEntrySize = 3;
  } else if (header.infoSize >= 40 && header.infoSize <= 1024) {
    const auto width = reader.I32(18);
    const auto height = reader.I32(22);
    const auto bits = reader.U16(28);
    const auto compression = reader.U32(30);
    const auto colorsUsed = reader.U32(46);
    if (!width || !height || !bits || !compression || !colorsUsed ||
        bytes.size() < kFileHeaderSize + header.infoSize) {
      return Fail(error, "truncated info header");
    }
    header.width = *width;
    header.height = *height;  // 64-bit, so negating INT32_MIN below cannot overflow
    // A negative height marks rows stored top row first: -100 becomes height 100 with topDown set.
    if (header.height < 0) {
      header.topDown = true;
      header.height = -header.height;
    }
    header.bitsPerPixel = *bits;
    header.compression = *compression;
    header.colorsUsed = *colorsUsed;
  } else {
    return Fail(error, "unsupported info header size " + std::to_string(header.infoSize));
  }
  // 14 + 40 = 54 for the common header, 14 + 12 = 26 for the old one.
  header.paletteOffset = kFileHeaderSize + header.infoSize;

  if (header.width <= 0 || header.height <= 0) {
    return Fail(error, "bad size " + std::to_string(header.width) + " x " +
                           std::to_string(header.height));
  }
  // Each side came from at most 32 bits, so the product fits in 64 bits and is compared without
  // overflow.
  if (header.width > kMaxImageSide || header.height > kMaxImageSide ||
      header.width * header.height > kMaxImagePixels) {
    return Fail(error, "picture of " + std::to_string(header.width) + " x " +
                           std::to_string(header.height) + " is too large");
  }
  // These two checks keep paletteOffset <= pixelOffset <= size, so the subtractions in ReadPalette
  // and the decoders cannot wrap.
  if (header.pixelOffset < header.paletteOffset) {
    return Fail(error, "pixel data offset " + std::to_string(header.pixelOffset) +
                           " overlaps the headers");
  }
  if (header.pixelOffset > bytes.size()) {
    return Fail(error, "pixel data offset " + std::to_string(header.pixelOffset) +
                           " lies outside the file");
  }
  return true;
}

// Palette entries are stored blue, green, red (and a spare byte unless the header is the old
// 12-byte one).
bool ReadPalette(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                 std::vector<std::uint32_t>& palette, std::string& error) {
  // colorsUsed 0 means the full 256 entries.
  std::size_t count = header.colorsUsed == 0 ? 256 : header.colorsUsed;
  if (count > 256) return Fail(error, "palette of " + std::to_string(count) + " colours");
  // Entries that fit between the palette start and the pixel data: with pixelOffset 1078,
  // paletteOffset 54 and 4-byte entries, (1078 - 54) / 4 = 256.
  const std::size_t room = (header.pixelOffset - header.paletteOffset) / header.paletteEntrySize;
  if (header.colorsUsed == 0) {
    count = std::min(count, room);  // writers that leave colorsUsed 0 store what they use
  } else if (count > room) {
    return Fail(error, "palette runs into the pixel data");
  }
  // Also guarantees palette[0] exists for DecodeRle8's fill.
  if (count == 0) return Fail(error, "8-bit picture without a palette");
  palette.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // In bounds: paletteOffset + count * entrySize <= pixelOffset <= size.
    const std::uint8_t* entry = bytes.data() + header.paletteOffset + i * header.paletteEntrySize;
    // Stored as 0x00RRGGBB.
    palette[i] = (static_cast<std::uint32_t>(entry[2]) << 16) |
                 (static_cast<std::uint32_t>(entry[1]) << 8) | entry[0];
  }
  return true;
}

// Row r of the file (in stored order) becomes row TargetRow(r) of the top-down output.
std::size_t TargetRow(const BmpHeader& header, std::size_t storedRow) {
  // Bottom-up with height 100: stored row 0 becomes output row 99.
  const auto height = static_cast<std::size_t>(header.height);
  return header.topDown ? storedRow : height - 1 - storedRow;
}

bool DecodeUncompressed(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                        const std::vector<std::uint32_t>& palette, DecodedImage& image,
                        std::string& error) {
  const auto width = static_cast<std::size_t>(header.width);
  const auto height = static_cast<std::size_t>(header.height);
  // 1, 3 or 4 for the supported 8, 24 and 32 bits per pixel.
  const std::size_t bytesPerPixel = static_cast<std::size_t>(header.bitsPerPixel) / 8;
  const std::size_t rowBytes = width * bytesPerPixel;
  // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits gives 15 bytes, stride 16.
  const std::size_t stride = (rowBytes + 3) / 4 * 4;
  // The last row's padding may be missing; everything else must be there.
  const std::size_t available = bytes.size() - header.pixelOffset;
  // Width 5, 24 bits, height 3 needs 16 * 2 + 15 = 47 bytes; height is at least 1, so height - 1
  // cannot wrap.
  if (available < stride * (height - 1) + rowBytes) {
    return Fail(error, "pixel data truncated: " + std::to_string(available) + " bytes for " +
                           std::to_string(width) + " x " + std::to_string(height));
  }
  for (std::size_t row = 0; row < height; ++row) {
    const std::uint8_t* source = bytes.data() + header.pixelOffset + row * stride;
    // image.pixels is sized width * height by DecodeBmp before this is called.
    std::uint32_t* target = image.pixels.data() + TargetRow(header, row) * width;
    for (std::size_t x = 0; x < width; ++x) {
      if (bytesPerPixel == 1) {
        const std::uint8_t index = source[x];
        // The palette may hold fewer than 256 entries, so each index is checked.
        if (index >= palette.size()) {
          return Fail(error, "colour index " + std::to_string(index) + " beyond the palette of " +
                                 std::to_string(palette.size()));
        }
        target[x] = palette[index];
      } else {
        const std::uint8_t* pixel = source + x * bytesPerPixel;
        // 32-bit pixels ignore their fourth byte and give the same 0x00RRGGBB as the palette.
        target[x] = (static_cast<std::uint32_t>(pixel[2]) << 16) |
                    (static_cast<std::uint32_t>(pixel[1]) << 8) | pixel[0];
      }
    }
  }
  return true;
}

// RLE8: pairs (count, index) repeat an index; (0, 0) ends a row, (0, 1) ends the picture,
// (0, 2, dx, dy) skips ahead, (0, n >= 3) is followed by n literal indices padded to an even
// length. Pixels that no code reaches keep palette entry 0.
bool DecodeRle8(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                const std::vector<std::uint32_t>& palette, DecodedImage& image,
                std::string& error) {
  const auto width = static_cast<std::size_t>(header.width);
  const auto height = static_cast<std::size_t>(header.height);
  // Pixels no code reaches keep palette[0]; ReadPalette never returns an empty palette.
  std::fill(image.pixels.begin(), image.pixels.end(), palette[0]);

  // at never exceeds the size: it starts at pixelOffset and each advance below is preceded by a
  // check that the bytes are there.
  std::size_t at = header.pixelOffset;
  std::size_t x = 0;
  std::size_t row = 0;  // in stored order
  auto put = [&](std::uint8_t index) {
    image.pixels[TargetRow(header, row) * width + x] = palette[index];
    ++x;
  };
  auto checkIndex = [&](std::uint8_t index) {
    if (index < palette.size()) return true;
    return Fail(error, "colour index " + std::to_string(index) + " beyond the palette of " +
                           std::to_string(palette.size()));
  };
  auto where = [&] { return " at row " + std::to_string(row) + ", column " + std::to_string(x); };

  while (true) {
    if (bytes.size() - at < 2) {
      // A missing end code is accepted only when every row is done.
      if (row >= height) return true;  // every row is there; only the end code is missing
      return Fail(error, "run-length data ends before the picture is complete" + where());
    }
    const std::uint8_t count = bytes[at];
    const std::uint8_t code = bytes[at + 1];
    at += 2;
    if (count > 0) {
      if (row >= height) return Fail(error, "run below the last row");
      // x never exceeds width, so the subtraction cannot wrap: width 10, x 8 refuses a run of 3.
      if (count > width - x) return Fail(error, "run of " + std::to_string(count) + " past the row's end" + where());
      if (!checkIndex(code)) return false;
      for (int i = 0; i < count; ++i) put(code);
      continue;
    }
    switch (code) {
      case 0:  // end of row
        x = 0;
        ++row;
        // One end-of-row after the last row is allowed, leaving row == height; another fails.
        if (row > height) return Fail(error, "more rows than the picture has");
        break;
      case 1:  // end of picture
        return true;
      case 2: {  // skip right dx and up (in stored order: on) dy rows
        if (bytes.size() - at < 2) return Fail(error, "truncated skip code" + where());
        const std::size_t dx = bytes[at];
        const std::size_t dy = bytes[at + 1];
        at += 2;
        // The skip must stay inside the picture; landing on row == height is allowed only with dx
        // 0. Height 4 at row 1 allows dy 3 only with dx 0.
        if (dx > width - x || dy > height - std::min(row, height) ||
            (dy == height - row && dx > 0)) {
          return Fail(error, "skip of " + std::to_string(dx) + ", " + std::to_string(dy) +
                                 " leaves the picture" + where());
        }
        x += dx;
        row += dy;
        break;
      }
      default: {  // literal indices
        const std::size_t literal = code;
        // Literal runs are padded to an even length: 5 indices occupy 6 bytes.
        const std::size_t padded = literal + (literal & 1);
        if (row >= height) return Fail(error, "literal run below the last row");
        if (bytes.size() - at < padded) return Fail(error, "truncated literal run" + where());
        if (literal > width - x) return Fail(error, "literal run of " + std::to_string(literal) + " past the row's end" + where());
        for (std::size_t i = 0; i < literal; ++i) {
          if (!checkIndex(bytes[at + i])) return false;
          put(bytes[at + i]);
        }
        at += padded;
        break;
      }
    }
  }
}

// The header of a bitmap of a kind we read; false with the reason otherwise.
bool ReadSupportedHeader(std::span<const std::uint8_t> bytes, BmpHeader& header, std::string& error) {
  if (!ReadHeader(bytes, header, error)) return false;
  // The kinds the decoders handle: 8-bit plain or RLE8, 24-bit plain, and 32-bit plain or with
  // bitfields.
  const bool supported =
      (header.bitsPerPixel == 8 &&
       (header.compression == kCompressionNone || header.compression == kCompressionRle8)) ||
      (header.bitsPerPixel == 24 && header.compression == kCompressionNone) ||
      (header.bitsPerPixel == 32 &&
       (header.compression == kCompressionNone || header.compression == kCompressionBitfields));
  if (supported) return true;
  return Fail(error, "unsupported kind: " + std::to_string(header.bitsPerPixel) + " bits per pixel, compression " +
                         std::to_string(header.compression));
}

}  // namespace

// Reads only the headers: a file accepted here may still fail DecodeBmp on its palette or pixels.
bool BmpSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error) {
  BmpHeader header;
  if (!ReadSupportedHeader(bytes, header, error)) return false;
  // Both sides are positive and came from at most 32 signed bits or 16 bits, so they fit in an
  // int.
  width = static_cast<int>(header.width);
  height = static_cast<int>(header.height);
  return true;
}

ImageResult DecodeBmp(std::span<const std::uint8_t> bytes) {
  // The same "BMP: " prefix as Fail, for refusals found in this function itself.
  const auto refused = [](std::string message) { return ImageResult::Failure("BMP: " + std::move(message)); };
  std::string error;
  BmpHeader header;
  if (!ReadSupportedHeader(bytes, header, error)) return ImageResult::Failure(std::move(error));

  std::vector<std::uint32_t> palette;
  if (header.bitsPerPixel == 32 && header.compression == kCompressionBitfields) {
    // Only the usual layout (blue in the low byte) is read; other masks would need shifting.
    const ByteReader reader(bytes);
    // With an info header of 52 bytes or more, the masks are inside it after the 40-byte fields;
    // otherwise they follow the header, where a palette would start.
    const std::size_t masksAt = header.infoSize >= 52 ? kFileHeaderSize + 40 : header.paletteOffset;
    const auto red = reader.U32(masksAt);
    const auto green = reader.U32(masksAt + 4);
    const auto blue = reader.U32(masksAt + 8);
    if (!red || !green || !blue) return refused("truncated colour masks");
    // Accepting only this layout means the bitfields picture has the same bytes as an uncompressed
    // 32-bit one, so DecodeUncompressed reads it.
    if (*red != 0x00FF0000u || *green != 0x0000FF00u || *blue != 0x000000FFu) {
      return refused("unsupported colour masks");
    }
  }
  // Only 8-bit pictures have a palette; for 24 and 32 bits it stays empty and is never indexed.
  if (header.bitsPerPixel == 8 && !ReadPalette(bytes, header, palette, error)) {
    return ImageResult::Failure(std::move(error));
  }

  DecodedImage image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  // ReadHeader has already bounded this size by kMaxImagePixels.
  image.pixels.assign(static_cast<std::size_t>(header.width * header.height), 0);
  // Every kind except RLE8, bitfields included, is read by DecodeUncompressed.
  const bool decoded = header.compression == kCompressionRle8
                           ? DecodeRle8(bytes, header, palette, image, error)
                           : DecodeUncompressed(bytes, header, palette, image, error);
  if (!decoded) return ImageResult::Failure(std::move(error));
  return image;
}

}  // namespace platform
