/*
 * Turns packed 0xRRGGBB pixels into an 8-bit RGB PNG file held wholly in memory, then writes it
 * out in one go. Each row gets a leading filter byte of 0, and all rows are compressed with zlib
 * at level 6 into a single IDAT chunk. The chunk is framed by the signature, an IHDR and an empty
 * IEND. PutChunk adds each chunk's length and CRC, so the chunks must be appended in that order.
 * On failure WritePng returns false and leaves the reason in `error`.
 */
#include "platform/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace platform {
namespace {

// PNG stores every number most significant byte first: 0x00000102 becomes 00 00 01 02.
void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The CRC covers the type and the data but not the length, which is why it starts at typeStart,
// just after the length. For "IEND" with no data the length is 0 and the CRC runs over just the 4
// type bytes.
void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height,
              std::string& error) {
  // A longer pixel vector is accepted and its extra entries are ignored; the product is taken in
  // size_t, so large sides do not overflow int here.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) {
    error = "no picture to write";
    return false;
  }
  std::vector<unsigned char> raw;
  // Each row is one filter byte plus 3 bytes per pixel; a 2 x 2 picture needs 2 * (1 + 6) = 14
  // bytes.
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      // The top byte of each pixel is dropped, since IHDR declares plain RGB with no alpha.
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      raw.push_back(static_cast<unsigned char>(p >> 16));
      raw.push_back(static_cast<unsigned char>(p >> 8));
      raw.push_back(static_cast<unsigned char>(p));
    }
  }
  // compressBound is zlib's worst case for this input, so compress2 cannot run out of room; it
  // then writes the real size back into packedSize, which the resize uses.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    error = "cannot compress the picture";
    return false;
  }
  packed.resize(packedSize);

  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  // The deleter closes the file on every return. A failed open and a short write both end up in
  // the same message.
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!out || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size()) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace platform
