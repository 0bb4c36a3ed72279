// Packed surface pixels: packing loses nothing, and copies from the packed form, keyed or not,
// whole or in part, give exactly what copies from the flat pixels give.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Blit.h"
#include "platform/PackedPixels.h"

namespace {

using platform::PackedPixels;
using platform::PixelView;
using Pixels = std::vector<std::uint32_t>;
using Painter = std::function<std::uint32_t(int x, int y)>;

// A colour that changes from pixel to pixel, never the corner colours used below.
std::uint32_t Varied(int x, int y) {
  return ((static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u)) % 0xFFFFF0u + 8u;
}

struct Case {
  const char* name;
  int width;
  int height;
  Painter paint;
  bool packs;       // saves enough to be kept packed
  bool packsSmall;  // the same when small pixels are asked for
  bool smallSaves;  // asking for small pixels saves more than runs alone
};

const Case kCases[] = {
    // A keyed sprite: a black corner colour around a figure, spans not a multiple of 16 long.
    {"figure on black", 37, 9,
     [](int x, int y) { return (x - 18) * (x - 18) + (y - 4) * (y - 4) * 4 < 90 ? Varied(x, y) : 0u; }, true,
     true, false},
    // A white corner colour, with single black pixels inside the figure.
    {"figure on white", 29, 7,
     [](int x, int y) {
       if (x < 6 || x > 20) return 0xFFFFFFu;
       return (x + y) % 5 == 0 ? 0u : Varied(x, y);
     },
     true, true, false},
    // Long spans after short runs, starting at every offset in a block of 16: only small pixels
    // save enough.
    {"long spans", 100, 17, [](int x, int y) { return x <= y % 16 ? 0x102030u : Varied(x, y); }, false, true,
     false},
    // Runs that save less than a quarter: small pixels save more.
    {"spans of 84", 100, 5, [](int x, int y) { return x < 16 ? 0x102030u : Varied(x, y); }, true, true, true},
    // Pixels that use the byte above their colour are kept whole, even where small ones would
    // save more.
    {"high byte in use", 40, 6,
     [](int x, int y) { return x < 8 ? 0x55u : Varied(x, y) | (x % 3 == 0 ? 0xFF000000u : 0u); }, true, true,
     false},
    // One value everywhere.
    {"uniform", 33, 5, [](int, int) { return 0x00C0FFEEu; }, true, true, false},
    // No runs at all: packing would cost more than it saves.
    {"noise", 24, 4, [](int x, int y) { return x == 0 && y == 0 ? 1u : Varied(x, y); }, false, false, false},
    // One column: every row costs a word at least, so nothing is saved.
    {"one column", 1, 12, [](int, int y) { return y % 4 == 0 ? 7u : 9u; }, false, false, false},
};

Pixels Paint(const Case& c) {
  Pixels pixels(static_cast<std::size_t>(c.width) * c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) pixels[static_cast<std::size_t>(y) * c.width + x] = c.paint(x, y);
  }
  return pixels;
}

PixelView ViewOf(Pixels& pixels, int width, int height) { return PixelView{pixels.data(), width, height, width}; }

constexpr std::uint32_t kBackground = 0xABCDEFu;

TEST(PackedPixels, PackingLosesNothingAndSavesMemoryOnlyWhereItCan) {
  for (const Case& c : kCases) {
    for (const bool small : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (small ? ", small" : ""));
      Pixels pixels = Paint(c);
      const auto packed = PackedPixels::Pack(ViewOf(pixels, c.width, c.height), small);
      ASSERT_EQ(packed.has_value(), small ? c.packsSmall : c.packs);
      if (!packed) continue;
      EXPECT_EQ(packed->Width(), c.width);
      EXPECT_EQ(packed->Height(), c.height);
      EXPECT_LE(packed->Bytes(), pixels.size() * sizeof(std::uint32_t) * 7 / 8 + sizeof(PackedPixels));
      Pixels unpacked(pixels.size(), kBackground);
      packed->Unpack(ViewOf(unpacked, c.width, c.height));
      EXPECT_EQ(unpacked, pixels);
    }
  }
}

TEST(PackedPixels, SmallPixelsAreChosenOnlyWhereTheyAreAskedForAndSaveMore) {
  for (const Case& c : kCases) {
    if (!c.packs || !c.packsSmall) continue;
    SCOPED_TRACE(c.name);
    Pixels pixels = Paint(c);
    const auto whole = PackedPixels::Pack(ViewOf(pixels, c.width, c.height), false);
    const auto small = PackedPixels::Pack(ViewOf(pixels, c.width, c.height), true);
    ASSERT_TRUE(whole && small);
    if (c.smallSaves) {
      EXPECT_LT(small->Bytes(), whole->Bytes());
    } else {
      EXPECT_EQ(small->Bytes(), whole->Bytes());
    }
  }
}

TEST(PackedPixels, CopiesEqualThoseFromTheFlatPixels) {
  struct Area {
    int dx, dy, sx, sy;
    int width, height;  // 0: up to the source's edge
  };
  const Area kAreas[] = {{0, 0, 0, 0, 0, 0}, {5, 3, 0, 0, 0, 0}, {2, 1, 3, 1, 0, 0}, {0, 0, 1, 2, 0, 1},
                         {4, 4, 17, 0, 0, 0}, {1, 0, 0, 3, 1, 0}};
  for (const Case& c : kCases) {
    for (const bool small : {false, true}) {
      Pixels pixels = Paint(c);
      const PixelView source = ViewOf(pixels, c.width, c.height);
      const auto packed = PackedPixels::Pack(source, small);
      if (!packed) continue;
      // Keys: the runs' own value, a value inside the figure, a value not in the picture.
      const std::uint32_t keys[] = {pixels[0], pixels[pixels.size() / 2], 0x00FEDCBAu};
      for (const Area& area : kAreas) {
        if (area.sx >= c.width || area.sy >= c.height) continue;
        const int width = area.width > 0 ? area.width : c.width - area.sx;
        const int height = area.height > 0 ? area.height : c.height - area.sy;
        for (int k = -1; k < 3; ++k) {
          SCOPED_TRACE(std::string(c.name) + (small ? ", small" : "") + ", from " + std::to_string(area.sx) + "," +
                       std::to_string(area.sy) + " size " + std::to_string(width) + "x" +
                       std::to_string(height) + (k < 0 ? ", unkeyed" : ", key " + std::to_string(keys[k])));
          const int targetWidth = c.width + 8;
          const int targetHeight = c.height + 6;
          Pixels expected(static_cast<std::size_t>(targetWidth) * targetHeight, kBackground);
          Pixels got = expected;
          const PixelView expectedView = ViewOf(expected, targetWidth, targetHeight);
          if (k < 0) {
            platform::CopyPixels(expectedView, area.dx, area.dy, source, area.sx, area.sy, width, height);
          } else {
            platform::CopyPixelsKeyed(expectedView, area.dx, area.dy, source, area.sx, area.sy, width, height,
                                      keys[k]);
          }
          packed->Copy(ViewOf(got, targetWidth, targetHeight), area.dx, area.dy, area.sx, area.sy, width, height,
                       k >= 0, k >= 0 ? keys[k] : 0);
          ASSERT_EQ(got, expected);
        }
      }
    }
  }
}

}  // namespace
