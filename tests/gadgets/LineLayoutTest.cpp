// The ticker's measured line: its width is the whole line's however its bytes fall on the
// stretches it is measured in, and drawing from the start it gives for a band shows the band
// exactly as drawing the whole line does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gadgets/LineLayout.h"
#include "platform/DeviceContext.h"
#include "platform/TextEngine.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 40;
const RECT kBand{200, 0, 500, kHeight};

struct Layout : ::testing::Test {
  Layout() : pixels(kWidth * kHeight, 0), view{pixels.data(), kWidth, kHeight, kWidth}, dc(engine, view) {
    font = CreateFontA(&dc, 16, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial");
    SelectObject(&dc, font);
    SetBkMode(&dc, TRANSPARENT);
    SetTextColor(&dc, 0xFFFFFF);
  }

  int Width(const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(&dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

  std::vector<std::uint32_t> Draw(int x, const char* text, std::size_t length) {
    std::fill(pixels.begin(), pixels.end(), 0);
    ExtTextOutA(&dc, x, 10, ETO_CLIPPED, &kBand, text, static_cast<unsigned>(length), nullptr);
    return pixels;
  }

  platform::TextEngine engine;
  std::vector<std::uint32_t> pixels;
  platform::PixelView view;
  DeviceContext dc;
  HFONT font = nullptr;
};

std::string Repeat(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

TEST_F(Layout, TheWidthAndTheBandMatchTheWholeLine) {
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"Latin", Repeat("Storm over the reef, boats back in harbour  ***  ", 3000)},
      // Three-byte sequences at every place relative to the stretches.
      {"Japanese", Repeat("\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\xA9\xE6\xB0\x97 ", 3000)},
      {"four-byte sequences", Repeat("reef \xF0\x9F\x8C\xB4 palm ", 3000)},
      {"Windows-1252", Repeat("Z\xFCrich 75\xB0 \x93quoted\x94 ", 3000)},
      // Broken sequences and a long run of lone continuation bytes, each drawn as a character.
      {"broken UTF-8", Repeat("a\xE2\x80 b\xC3", 500) + std::string(700, '\x80') + Repeat("\xE6\x9D", 900)},
      {"short", "*** Not Available Now ***"},
      {"empty", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    gadgets::LineLayout layout;
    const auto line = std::make_shared<const std::string>(row.line);
    layout.Measure(&dc, font, line);
    const int width = Width(row.line);
    ASSERT_EQ(layout.Width(), width);
    for (const int shift : {0, 150, 777, 1500, width / 3, width / 2, width - 100}) {
      const int origin = kBand.left - shift;
      const gadgets::LineLayout::Start start = layout.FirstVisible(origin, kBand.left);
      ASSERT_LE(start.position, row.line.size());
      if (shift >= 2000) {
        EXPECT_GT(start.position, 0u) << shift << ": a band deep in the line starts near it";
        EXPECT_GT(origin + start.x, kBand.left - 2500) << shift;
      }
      const auto expected = Draw(origin, row.line.data(), row.line.size());
      const auto drawn = Draw(origin + start.x, row.line.data() + start.position, row.line.size() - start.position);
      ASSERT_EQ(drawn, expected) << shift;
    }
  }
}

TEST_F(Layout, ANewLineIsMeasuredAndTheSameLineIsNot) {
  gadgets::LineLayout layout;
  const auto first = std::make_shared<const std::string>("Calm seas");
  layout.Measure(&dc, font, first);
  EXPECT_EQ(layout.Width(), Width("Calm seas"));
  const auto second = std::make_shared<const std::string>("Calm seas all week");
  layout.Measure(&dc, font, second);
  EXPECT_EQ(layout.Width(), Width("Calm seas all week"));
  // Another font with the same line is measured anew as well.
  HFONT larger = CreateFontA(&dc, 22, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial");
  SelectObject(&dc, larger);
  layout.Measure(&dc, larger, second);
  EXPECT_EQ(layout.Width(), Width("Calm seas all week"));
  EXPECT_GT(layout.Width(), 0);
}

}  // namespace
