// The news ticker: the title, the creeping line inside its clip rectangle, the offset that
// advances 2 pixels a frame and wraps past the band's width plus the line's, and new lines
// taken mid-pass.
#include <gtest/gtest.h>

#include <string>

#include "GadgetFixture.h"
#include "gadgets/TVGR.h"

namespace gadget_test {
namespace {

constexpr int kX = 0;
constexpr int kY = 698;
constexpr int kFont = 16;
constexpr int kBand = 545;
constexpr int kLineTop = kY + 30;
const RECT kClip{kX + 15, kLineTop - 20, kX + 15 + kBand, kLineTop + 20};

struct TickerFixture : GadgetFixture {
  TickerFixture() { ticker = MakeGadget<TVGR>(kX, kY); }

  Pixels Frame() {
    Step();
    return Back();
  }
  // A frame whose pixels are not looked at.
  void Step() {
    FillBack(0);
    ticker->DrawRssNews();
  }

  // The line as it should stand with its start at `left`, clipped to the band.
  Pixels Line(std::string_view line, int left) {
    reference.Clear();
    reference.Text(left, kLineTop, line, kFont, 0xFFFFFF, &kClip);
    return reference.Read();
  }

  // A line of exactly `width` pixels, made of characters whose advances add up to it.
  std::string LineOfWidth(int width) {
    const std::string pieces[] = {"News ", "Lagoon ", "i", "l", ".", "m", "W", "1"};
    std::vector<int> widths;
    for (const auto& piece : pieces) widths.push_back(reference.Width(piece, kFont));
    // Fewest pieces to every width up to `width`, then walk back.
    std::vector<int> last(static_cast<std::size_t>(width) + 1, -1);
    std::vector<int> count(static_cast<std::size_t>(width) + 1, 1 << 20);
    count[0] = 0;
    for (int w = 1; w <= width; ++w) {
      for (std::size_t p = 0; p < widths.size(); ++p) {
        if (widths[p] <= w && count[w - widths[p]] + 1 < count[w]) {
          count[w] = count[w - widths[p]] + 1;
          last[w] = static_cast<int>(p);
        }
      }
    }
    std::string line;
    for (int w = width; w > 0 && last[w] >= 0; w -= widths[static_cast<std::size_t>(last[w])]) {
      line += pieces[last[w]];
    }
    return line;
  }

  TVGR* ticker = nullptr;
};

TEST_F(TickerFixture, AFreshTickerCreepsNotAvailableWithoutATitle) {
  EXPECT_EQ(ticker->GetRssLine(), "*** Not Available Now ***");
  EXPECT_EQ(ticker->GetNameNews(), "");
  const Pixels frame = Frame();
  EXPECT_EQ(ticker->ScrollOffset, 2);
  const Pixels expected = Line("*** Not Available Now ***", kX + 15 + kBand - 2);
  ASSERT_GT(Lit(expected, kClip), 0);
  EXPECT_EQ(frame, expected);
}

TEST_F(TickerFixture, TheLineNeverLeavesItsRectangle) {
  const std::string line = "Storm over the reef \xE2\x80\x94 boats back in harbour *** Z\xFCrich: 75\xB0 ***";
  ticker->SetRssLine(line);
  const int width = reference.Width(line, kFont);
  int framesWithInk = 0;
  for (int frame = 1; frame <= (kBand + width) / 2 + 1; ++frame) {
    if (frame % 3 != 0) {
      Step();
      continue;
    }
    const Pixels pixels = Frame();
    ASSERT_EQ(LitOutside(pixels, kClip), 0) << "frame " << frame;
    framesWithInk += Lit(pixels, kClip) > 0;
    if (frame % 39 == 0) {
      EXPECT_EQ(pixels, Line(line, kX + 15 + kBand - 2 * frame)) << "frame " << frame;
    }
  }
  EXPECT_GT(framesWithInk, 80);
}

TEST_F(TickerFixture, ALineOf1000PixelsWrapsAfter1544AndAPassLasts773Frames) {
  const std::string line = LineOfWidth(1000);
  ASSERT_EQ(reference.Width(line, kFont), 1000);
  ticker->SetRssLine(line);
  for (int frame = 1; frame <= 772; ++frame) {
    Step();
    ASSERT_EQ(ticker->ScrollOffset, 2 * frame);
  }
  EXPECT_EQ(ticker->ScrollOffset, 1544);
  // 1546 passes 545 + 1000: the offset falls to 0, which puts the start at the right edge.
  EXPECT_EQ(Lit(Frame(), kClip), 0);
  EXPECT_EQ(ticker->ScrollOffset, 0);
  const Pixels next = Frame();
  EXPECT_EQ(ticker->ScrollOffset, 2);
  EXPECT_EQ(next, Line(line, kX + 15 + kBand - 2));
}

TEST_F(TickerFixture, AShorterLineSetMidPassRestartsAtTheRightEdge) {
  ticker->SetRssLine(LineOfWidth(1000));
  for (int frame = 0; frame < 450; ++frame) Step();
  ASSERT_EQ(ticker->ScrollOffset, 900);
  const std::string shorter = LineOfWidth(100);
  ticker->SetRssLine(shorter);
  const Pixels restart = Frame();
  EXPECT_EQ(ticker->ScrollOffset, 0);
  EXPECT_EQ(Lit(restart, kClip), 0) << "the start stands at the band's right edge";
  EXPECT_EQ(Frame(), Line(shorter, kX + 15 + kBand - 2));
}

TEST_F(TickerFixture, ALongerLineSetMidPassContinuesFromTheOffset) {
  ticker->SetRssLine(LineOfWidth(100));
  for (int frame = 0; frame < 100; ++frame) Step();
  ASSERT_EQ(ticker->ScrollOffset, 200);
  const std::string longer = LineOfWidth(1000);
  ticker->SetRssLine(longer);
  EXPECT_EQ(Frame(), Line(longer, kX + 15 + kBand - 202));
}

TEST_F(TickerFixture, AnEmptyLineShowsNothingAndItsOffsetCyclesThroughTheBand) {
  ticker->SetRssLine("");
  int highest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 25 == 0) {
      EXPECT_EQ(Lit(Frame(), RECT{0, 0, kScreenWidth, kScreenHeight}), 0);
    } else {
      Step();
    }
    highest = std::max(highest, ticker->ScrollOffset);
  }
  EXPECT_EQ(highest, 544);
}

TEST_F(TickerFixture, TheTitleIsGreyAtItsPlaceAndALongOneIsNotClipped) {
  const std::string title =
      "Lagoonia Evening Chronicle \xE2\x80\x94 World, Weather, Harbour, Reef and Island News From Every Shore of the Lagoon";
  ASSERT_GT(reference.Width(title, kFont), 700);
  ticker->SetNameNews(title);
  ticker->SetRssLine("");
  const Pixels frame = Frame();
  reference.Clear();
  reference.Text(kX + 90, kY + 7, title, kFont, 0x999999);
  EXPECT_EQ(frame, reference.Read());
  EXPECT_GT(Lit(frame, RECT{kX + 572, kY + 7, kScreenWidth, kY + 7 + kFont}), 0);
  std::uint32_t brightest = 0;
  for (std::uint32_t pixel : frame) brightest = std::max(brightest, pixel & 0xFF);
  EXPECT_EQ(brightest, 0x99u);
}

TEST_F(TickerFixture, WithoutADeviceContextNothingIsDrawnAndTheLineStands) {
  Frame();
  ASSERT_EQ(ticker->ScrollOffset, 2);
  recorder.FailCall("back.GetDC", DDERR_SURFACELOST, 2);
  EXPECT_EQ(Lit(Frame(), RECT{0, 0, kScreenWidth, kScreenHeight}), 0);
  EXPECT_EQ(ticker->ScrollOffset, 2);
  Frame();
  EXPECT_EQ(ticker->ScrollOffset, 4);
}

TEST_F(TickerFixture, SettersStoreOnlyChangedTexts) {
  ticker->SetRssLine("A  ***  B");
  const auto stored = ticker->RssLine.Load();
  ticker->SetRssLine("A  ***  B");
  EXPECT_EQ(ticker->RssLine.Load(), stored);
  ticker->SetNameNews("World");
  EXPECT_EQ(ticker->GetNameNews(), "World");
  EXPECT_EQ(ticker->ClassName(), "TVGR");
}

}  // namespace
}  // namespace gadget_test
