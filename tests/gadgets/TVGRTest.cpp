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

TEST_F(TickerFixture, TheTitleIsGreyAtItsPlaceAndALongOneStopsWhereTheBandStops) {
  // A long title would run over the weather gadget right of the panel: it is cut at the band's
  // right end, inside the panel's border.
  const RECT panel{kX, kY, kX + 15 + kBand, kY + 69};
  const struct {
    const char* name;
    std::string title;
  } cases[] = {
      {"short", "Lagoon Herald"},
      {"95 characters",
       "Lagoonia Evening Chronicle - World, Weather, Harbour, Reef and Island News From Every Shore Now"},
      {"Japanese", "\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x96\xB0\xE8\x81\x9E \xE2\x80\x94 "
                   "\xE5\xA4\xA9\xE6\xB0\x97\xE3\x83\xBB\xE6\xB5\xB7\xE3\x83\xBB\xE6\xB8\xAF\xE3\x81\xAE"
                   "\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9 \xE6\x9D\xB1\xE4\xBA\xAC\xE6\x96\xB0"
                   "\xE8\x81\x9E \xE5\xA4\xA9\xE6\xB0\x97\xE3\x83\xBB\xE6\xB5\xB7\xE3\x83\xBB\xE6\xB8\xAF"
                   "\xE3\x81\xAE\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9"},
  };
  ticker->SetRssLine("");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ticker->SetNameNews(row.title);
    const bool isLong = reference.Width(row.title, kFont) > panel.right - (kX + 90);
    ASSERT_EQ(isLong, std::string(row.name) != "short");
    const Pixels frame = Frame();
    reference.Clear();
    reference.Text(kX + 90, kY + 7, row.title, kFont, 0x999999, &panel);
    EXPECT_EQ(frame, reference.Read());
    EXPECT_EQ(Lit(frame, RECT{panel.right, 0, kScreenWidth, kScreenHeight}), 0);
    EXPECT_EQ(Lit(frame, RECT{panel.right - 20, kY + 7, panel.right, kY + 7 + kFont}) > 0, isLong)
        << "a long title runs up to the end";
    std::uint32_t brightest = 0;
    for (std::uint32_t pixel : frame) brightest = std::max(brightest, pixel & 0xFF);
    EXPECT_EQ(brightest, 0x99u);
  }
}

// A feed's line of some tens of thousands of characters, as the worker joins a long feed's
// titles: Latin, Japanese, Windows-1252 bytes and broken UTF-8.
std::string LongLine() {
  const std::string titles[] = {
      "Storm over the reef, boats back in harbour", "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\xA9\xE6\xB0\x97",
      "Z\xFCrich: 75\xB0 and sunny", "Coral survey \xE2\x80\x94 new growth \xE2\x80", "Fjord ferry jolts quayside"};
  std::string line;
  for (int i = 0; line.size() < 40000; ++i) line += titles[i % 5] + std::string("  ***  ");
  return line;
}

TEST_F(TickerFixture, ALongLineCreepsExactlyAsTheWholeLineIsDrawn) {
  const std::string line = LongLine();
  ticker->SetRssLine(line);
  const int width = reference.Width(line, kFont);
  ASSERT_GT(width, 200000);
  // Offsets from the start of the pass to its end, the line's start and end in the band.
  for (const int offset : {2, 300, 546, 1000, 4242, 33334, 100002, width / 2, width - 2, width + 300, width + 544}) {
    SCOPED_TRACE(offset);
    ticker->ScrollOffset = offset - 2;
    const Pixels frame = Frame();
    ASSERT_EQ(ticker->ScrollOffset, offset);
    EXPECT_EQ(frame, Line(line, kX + 15 + kBand - offset));
  }
  // And frame by frame, across the stretches the line is measured in.
  ticker->ScrollOffset = 50000;
  for (int frame = 1; frame <= 120; ++frame) {
    const Pixels pixels = Frame();
    if (frame % 7 == 0) {
      ASSERT_EQ(pixels, Line(line, kX + 15 + kBand - 50000 - 2 * frame)) << frame;
    }
  }
  // The pass ends where the whole line's width says.
  ticker->ScrollOffset = width + kBand - 2;
  Step();
  EXPECT_EQ(ticker->ScrollOffset, width + kBand);
  Step();
  EXPECT_EQ(ticker->ScrollOffset, 0);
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
