// Text through GDI: the heights mean what CreateFont's do, extents are the sums of the advances
// that drawing uses, and ink lands only inside the clip, in the text's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/TextEngine.h"

namespace {

struct Canvas {
  explicit Canvas(int width, int height) : pixels(static_cast<std::size_t>(width) * height, 0) {
    view = platform::PixelView{pixels.data(), width, height, width};
  }
  // The bounds of every pixel that is no longer black; right and bottom exclusive.
  RECT Ink() const {
    RECT ink{view.width, view.height, -1, -1};
    for (int y = 0; y < view.height; ++y) {
      for (int x = 0; x < view.width; ++x) {
        if (pixels[static_cast<std::size_t>(y) * view.width + x] == 0) continue;
        ink.left = std::min<LONG>(ink.left, x);
        ink.top = std::min<LONG>(ink.top, y);
        ink.right = std::max<LONG>(ink.right, x + 1);
        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
      }
    }
    return ink;
  }
  std::vector<std::uint32_t> pixels;
  platform::PixelView view;
};

TEST(GdiTextTest, HeightsAreCellOrCharacterHeights) {
  platform::TextEngine text;
  for (const int height : {12, 16, 30}) {
    SCOPED_TRACE(height);
    const platform::Font* cell = text.GetFont("Arial", height, 400);
    EXPECT_EQ(text.CellHeight(cell), height);
    EXPECT_GT(text.Ascent(cell), height / 2);
    EXPECT_LT(text.Ascent(cell), height);
    // A negative height is the character height: the cell is larger.
    const platform::Font* character = text.GetFont("Arial", -height, 400);
    EXPECT_GT(text.CellHeight(character), height);
  }
  EXPECT_EQ(text.GetFont("Arial", 16, 700), text.GetFont("Arial", 16, 700));
  EXPECT_NE(text.GetFont("Arial", 16, 700), text.GetFont("Arial", 16, 400));
}

TEST(GdiTextTest, ExtentsAreTheSumOfTheAdvancesAndGrowWithWeight) {
  platform::TextEngine text;
  const platform::Font* font = text.GetFont("Arial", 16, 400);
  const int whole = text.TextWidth(font, "Lagoonia 12:45");
  EXPECT_EQ(whole, text.TextWidth(font, "Lagoonia ") + text.TextWidth(font, "12:45"));
  EXPECT_GT(whole, 14 * 4);
  EXPECT_EQ(text.TextWidth(font, ""), 0);
  EXPECT_GE(text.TextWidth(text.GetFont("Arial", 16, 700), "Lagoonia 12:45"), whole);
  // The degree sign as one byte of Windows-1252 and as UTF-8 is the same character.
  EXPECT_EQ(text.TextWidth(font, "21\xB0"), text.TextWidth(font, "21\xC2\xB0"));
}

TEST(GdiTextTest, DrawnTextLiesInItsCellAndItsClip) {
  platform::TextEngine text;
  Canvas canvas(200, 60);
  DeviceContext dc(text, canvas.view);
  HFONT font = CreateFontA(&dc, 20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(&dc, font);
  SetBkMode(&dc, TRANSPARENT);
  SetTextColor(&dc, RGB(255, 0, 0));
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32A(&dc, "Wave", 4, &extent));
  EXPECT_EQ(extent.cy, 20);
  ASSERT_TRUE(TextOutA(&dc, 10, 5, "Wave", 4));
  const RECT ink = canvas.Ink();
  EXPECT_GE(ink.left, 10 - 2);
  EXPECT_LE(ink.right, 10 + extent.cx + 2);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + extent.cy);
  EXPECT_GT(ink.right - ink.left, extent.cx / 2);
  // Full coverage shows the text's colour, nothing else.
  const auto red = std::count(canvas.pixels.begin(), canvas.pixels.end(), 0xFF0000u);
  EXPECT_GT(red, 10);
  for (const std::uint32_t pixel : canvas.pixels) EXPECT_EQ(pixel & 0x00FFFF, 0u);

  Canvas clipped(200, 60);
  DeviceContext clippedDc(text, clipped.view);
  SelectObject(&clippedDc, font);
  SetBkMode(&clippedDc, TRANSPARENT);
  SetTextColor(&clippedDc, RGB(255, 255, 255));
  const RECT band{20, 0, 40, 60};
  ExtTextOutA(&clippedDc, 10, 5, ETO_CLIPPED, &band, "Wave", 4, nullptr);
  const RECT inside = clipped.Ink();
  EXPECT_GE(inside.left, 20);
  EXPECT_LE(inside.right, 40);
}

}  // namespace
