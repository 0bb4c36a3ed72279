// Characters that the chosen face lacks: drawn from the font that fontconfig falls back to, not
// as the face's box for a missing glyph, and measured as they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/TextEngine.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 40;
constexpr int kLeft = 10;
constexpr int kTop = 8;

struct Fallback : ::testing::Test {
  Fallback() : pixels(kWidth * kHeight, 0), view{pixels.data(), kWidth, kHeight, kWidth}, dc(engine, view) {
    // The ticker's font.
    SelectObject(&dc, CreateFontA(&dc, 16, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial"));
    SetBkMode(&dc, TRANSPARENT);
    SetTextColor(&dc, 0xFFFFFF);
  }

  std::vector<std::uint32_t> Draw(const std::string& text) {
    std::fill(pixels.begin(), pixels.end(), 0);
    TextOutA(&dc, kLeft, kTop, text.data(), static_cast<int>(text.size()));
    return pixels;
  }

  int Width(const std::string& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(&dc, text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
  }

  int LitPixels() const {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }));
  }

  // The first and one past the last column that hold ink.
  std::pair<int, int> InkColumns() const {
    int left = kWidth;
    int right = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (pixels[static_cast<std::size_t>(y) * kWidth + x] == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
    }
    return {left, right};
  }

  platform::TextEngine engine;
  std::vector<std::uint32_t> pixels;
  platform::PixelView view;
  DeviceContext dc;
};

// U+FFFF is a noncharacter that no font maps: it shows the face's own box for a missing glyph.
const std::string kMissing = "\xEF\xBF\xBF";

TEST_F(Fallback, EveryScriptShowsItsOwnGlyphsAndNoneTheMissingGlyphBox) {
  const auto box = Draw(kMissing);
  ASSERT_GT(LitPixels(), 0) << "the missing glyph's box is drawn";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"kanji sun", "\xE6\x97\xA5"},       // 日
      {"kanji book", "\xE6\x9C\xAC"},      // 本
      {"hiragana no", "\xE3\x81\xAE"},     // の
      {"katakana ra", "\xE3\x83\xA9"},     // ラ
      {"hangul han", "\xED\x95\x9C"},      // 한
      {"hanzi middle", "\xE4\xB8\xAD"},    // 中
  };
  std::vector<std::vector<std::uint32_t>> drawn;
  for (const auto& row : cases) {
    const auto glyph = Draw(row.text);
    EXPECT_GT(LitPixels(), 10) << row.name;
    EXPECT_NE(glyph, box) << row.name << " is drawn as the missing glyph's box";
    for (std::size_t other = 0; other < drawn.size(); ++other) {
      EXPECT_NE(glyph, drawn[other]) << row.name << " looks like " << cases[other].name;
    }
    drawn.push_back(glyph);
  }
}

TEST_F(Fallback, AMixedTitleIsMeasuredAsItIsDrawn) {
  // "Tokyo weather" in Japanese between Latin words: the fallback glyphs' advances count in the
  // width, and the pieces drawn one after another at their measured widths make the whole.
  const std::string pieces[] = {"News ", "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\xA9\xE6\xB0\x97",
                                " \xC2\xB0 Lagoon"};
  std::string title;
  for (const auto& piece : pieces) title += piece;
  const int width = Width(title);
  int sum = 0;
  for (const auto& piece : pieces) sum += Width(piece);
  EXPECT_EQ(width, sum);
  EXPECT_GT(Width(pieces[1]), 5 * 10) << "five ideographs of a 14-pixel em";

  const auto whole = Draw(title);
  const auto [left, right] = InkColumns();
  EXPECT_GE(left, kLeft);
  EXPECT_LE(right, kLeft + width + 1);
  EXPECT_GE(right, kLeft + width - 12);

  std::fill(pixels.begin(), pixels.end(), 0);
  int x = kLeft;
  for (const auto& piece : pieces) {
    TextOutA(&dc, x, kTop, piece.data(), static_cast<int>(piece.size()));
    x += Width(piece);
  }
  EXPECT_EQ(pixels, whole);
}

TEST_F(Fallback, FallbackGlyphsStandOnTheFacesBaselineInsideTheCell) {
  Draw("\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
  int top = kHeight;
  int bottom = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixels[static_cast<std::size_t>(y) * kWidth + x] == 0) continue;
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  TEXTMETRICA metrics;
  ASSERT_TRUE(GetTextMetricsA(&dc, &metrics));
  EXPECT_EQ(metrics.tmHeight, 16);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 16);
  EXPECT_GE(top, kTop);
  EXPECT_LE(bottom, kTop + metrics.tmHeight);
  EXPECT_GE(bottom, kTop + metrics.tmAscent - 1) << "the ideographs reach down to the baseline";
}

}  // namespace
