// What the gadgets need of text on surfaces: "Arial" found as its metric twin through
// fontconfig, the cell height and the baseline of GDI's font semantics, and feed bytes decoded
// as UTF-8 where valid and as Windows-1252 otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/TextEngine.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 60;

struct TextSurface : ::testing::Test {
  TextSurface() : pixels(kWidth * kHeight, 0), view{pixels.data(), kWidth, kHeight, kWidth}, dc(engine, view) {}

  std::vector<std::uint32_t> Draw(const char* face, int height, const std::string& text, int y = 0) {
    std::fill(pixels.begin(), pixels.end(), 0);
    SelectObject(&dc, CreateFontA(&dc, height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, face));
    SetBkMode(&dc, TRANSPARENT);
    SetTextColor(&dc, 0xFFFFFF);
    TextOutA(&dc, 4, y, text.data(), static_cast<int>(text.size()));
    return pixels;
  }

  // The first and one past the last row that hold ink.
  std::pair<int, int> InkRows() const {
    int top = kHeight;
    int bottom = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (pixels[static_cast<std::size_t>(y) * kWidth + x] == 0) continue;
        top = std::min(top, y);
        bottom = y + 1;
      }
    }
    return {top, bottom};
  }

  platform::TextEngine engine;
  std::vector<std::uint32_t> pixels;
  platform::PixelView view;
  DeviceContext dc;
};

TEST_F(TextSurface, ArialIsDrawnWithItsMetricTwinLiberationSans) {
  const std::string text = "Lagoon 22:45 Weather 75";
  const auto arial = Draw("Arial", 22, text);
  EXPECT_EQ(Draw("Liberation Sans", 22, text), arial);
  EXPECT_NE(Draw("DejaVu Sans", 22, text), arial);
}

TEST_F(TextSurface, TheCellHeightIsTheHeightAndTheBaselineSitsAtTheAscent) {
  // Liberation Sans Bold: ascent 1854 and descent 434 font units of 2048 to the em. A cell of
  // h pixels gets round(h * 2048 / 2288) pixels to the em, and its baseline stands at that em's
  // share of the ascent, rounded; capitals and digits stand on it.
  const struct {
    int height, em, baseline;
  } cases[] = {{22, 20, 18}, {20, 18, 16}, {16, 14, 13}, {40, 36, 33}};
  for (const auto& row : cases) {
    Draw("Arial", row.height, "HE", 10);
    SIZE size{};
    GetTextExtentPoint32A(&dc, "HE", 2, &size);
    EXPECT_EQ(size.cy, row.height);
    const auto [top, bottom] = InkRows();
    EXPECT_EQ(bottom, 10 + row.baseline) << row.height;
    EXPECT_GT(top, 10) << row.height;
    // Capitals are 1409 units high.
    EXPECT_NEAR(bottom - top, row.em * 1409.0 / 2048, 1.0) << row.height;
  }
}

TEST_F(TextSurface, FeedBytesAreUtf8WhereValidAndWindows1252Otherwise) {
  EXPECT_EQ(Draw("Arial", 20, "Z\xC3\xBCrich 75\xC2\xB0"), Draw("Arial", 20, "Z\xFCrich 75\xB0"));
  EXPECT_EQ(Draw("Arial", 20, "\xE2\x80\x94 \xE2\x82\xAC"), Draw("Arial", 20, "\x97 \x80"));
  EXPECT_NE(Draw("Arial", 20, "75\xB0"), Draw("Arial", 20, "75"));
}

}  // namespace
