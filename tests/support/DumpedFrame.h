#pragma once
// What a run of the program showed: the frame it writes with --dump-frame, read back, and the
// pieces to compare parts of it with: texts drawn the way the gadgets draw them, and pictures
// of the program's own resources.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/ImageDecode.h"
#include "platform/Resources.h"
#include "platform/TextEngine.h"
#include "support/DecodedAsset.h"

namespace test_support {

using Pixels = std::vector<std::uint32_t>;

struct Picture {
  int width = 0;
  int height = 0;
  Pixels pixels;  // 0x00RRGGBB, top row first
};

// Reads a PNG file as the program writes it: 8-bit RGB, not interlaced, every row unfiltered.
// False with the reason for anything else.
inline bool ReadDumpedFrame(const std::string& path, Picture& picture, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(std::begin(signature), std::end(signature), file.begin())) {
    error = path + " is not a PNG file";
    return false;
  }
  const auto bigEndian = [&](std::size_t at) {
    return (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) | (std::uint32_t{file[at + 2]} << 8) |
           std::uint32_t{file[at + 3]};
  };
  std::vector<unsigned char> packed;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = bigEndian(at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::size_t data = at + 8;
    if (data + length + 4 > file.size()) break;
    if (type == "IHDR") {
      picture.width = static_cast<int>(bigEndian(data));
      picture.height = static_cast<int>(bigEndian(data + 4));
      if (file[data + 8] != 8 || file[data + 9] != 2 || file[data + 12] != 0) {
        error = "not 8-bit RGB without interlace";
        return false;
      }
    } else if (type == "IDAT") {
      packed.insert(packed.end(), file.begin() + static_cast<std::ptrdiff_t>(data),
                    file.begin() + static_cast<std::ptrdiff_t>(data + length));
    }
    at = data + length + 4;
  }
  const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(picture.width);
  std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(picture.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (picture.width <= 0 || picture.height <= 0 ||
      uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || rawSize != raw.size()) {
    error = "the picture's data cannot be read";
    return false;
  }
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const unsigned char* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
    if (row[0] != 0) {
      error = "row " + std::to_string(y) + " is filtered";
      return false;
    }
    for (int x = 0; x < picture.width; ++x) {
      const unsigned char* rgb = row + 1 + 3 * x;
      picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
          (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
  }
  return true;
}

// One of the program's own pictures, decoded.
inline Picture Resource(const char* name) {
  platform::DecodedImage decoded = DecodedAsset(name);
  return Picture{decoded.width, decoded.height, std::move(decoded.pixels)};
}

// The pixels of `area` (clipped to the picture), row by row.
inline Pixels Region(const Picture& picture, RECT area) {
  Pixels out;
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, picture.height); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, picture.width); ++x) {
      out.push_back(picture.pixels[static_cast<std::size_t>(y) * picture.width + x]);
    }
  }
  return out;
}

// Pixels that are not black.
inline int Lit(const Pixels& pixels) {
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }));
}

// A black picture of the screen's size on which texts are drawn as the gadgets draw them: bold
// Arial of a cell height, transparent, in a colour, clipped where asked.
class GadgetText {
 public:
  GadgetText(int width = 1024, int height = 768)
      : picture_{width, height, Pixels(static_cast<std::size_t>(width) * height, 0)},
        dc_(engine_, platform::PixelView{picture_.pixels.data(), width, height, width}) {}

  void Clear() { std::fill(picture_.pixels.begin(), picture_.pixels.end(), 0); }

  void Draw(int x, int y, std::string_view text, int height, COLORREF colour, const RECT* clip = nullptr) {
    SelectObject(&dc_, CreateFontA(&dc_, height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial"));
    SetBkMode(&dc_, TRANSPARENT);
    SetTextColor(&dc_, colour);
    ExtTextOutA(&dc_, x, y, clip != nullptr ? ETO_CLIPPED : 0, clip, text.data(), static_cast<unsigned>(text.size()),
                nullptr);
  }

  const Picture& Shown() const { return picture_; }

 private:
  platform::TextEngine engine_;
  Picture picture_;
  DeviceContext dc_;
};

}  // namespace test_support
