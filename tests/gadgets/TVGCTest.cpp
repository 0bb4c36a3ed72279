// The clock gadget: the time text from the locale's format, centred in its band, the grey
// designator, the blink that follows the wall clock's seconds, and the cut that splits the text.
#include <gtest/gtest.h>

#include "GadgetFixture.h"
#include "gadgets/TVGC.h"

namespace gadget_test {
namespace {

constexpr int kX0 = 911;  // 1024 - 113
constexpr int kY0 = 726;  // 768 - 42
constexpr int kFont = 22;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;
const RECT kTextRows{0, kY0, kScreenWidth, kY0 + kFont};

struct ClockFixture : GadgetFixture {
  ClockFixture() {
    clock = MakeGadget<TVGC>(907, 698);
    clock->SetLocalClock(time);
  }
  void Show(std::string_view picture, int hour, int minute, std::string am = "AM", std::string pm = "PM") {
    clock->SetTimeFormat(platform::TimeFormat(picture, std::move(am), std::move(pm)));
    time.time = {hour, minute, 7};
  }
  Pixels Frame() {
    FillBack(0);
    clock->DrawGadgetClock();
    return Back();
  }
  // Where the text starts: centred in the 106-pixel band at x0, truncating toward zero.
  int Left(std::string_view wholeText) { return kX0 + (106 - reference.Width(wholeText, kFont)) / 2; }

  FakeClock time;
  TVGC* clock = nullptr;
};

TEST_F(ClockFixture, TimeTextsAreCentredAtX0WithTheDesignatorInGrey) {
  const struct {
    const char* picture;
    int hour, minute;
    const char* white;  // hours, colon and minutes
    const char* grey;   // the designator branch: a space and the rest of the text
  } cases[] = {
      {"HH:mm", 22, 45, "22:45", ""},
      {"h:mm tt", 22, 45, "10:45", " PM"},
      {"h:mm tt", 9, 5, "9:05", " AM"},
      {"H:mm", 9, 5, "9:05", ""},
      {"HH:mm", 9, 5, "09:05", ""},
      // The length alone picks the branch: a 24-hour text with a suffix is split like a designator.
      {"HH:mm 'Uhr'", 22, 45, "22:45", " Uhr"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.picture);
    Show(row.picture, row.hour, row.minute);
    const std::string whole = std::string(row.white) + row.grey;
    const int left = Left(whole);
    reference.Clear();
    reference.Text(left, kY0, row.white, kFont, kWhite);
    if (*row.grey != '\0') reference.Text(left + reference.Width(row.white, kFont), kY0, row.grey, kFont, kGrey);
    const Pixels expected = reference.Read();
    ASSERT_GT(Lit(expected, kTextRows), 100);
    const Pixels frame = Frame();
    EXPECT_EQ(frame, expected);
  }
}

TEST_F(ClockFixture, TheDesignatorIsGreyAndTheDigitsWhite) {
  Show("h:mm tt", 22, 45);
  const Pixels frame = Frame();
  const int designatorLeft = Left("10:45 PM") + reference.Width("10:45", kFont);
  std::uint32_t brightestDigit = 0;
  std::uint32_t brightestDesignator = 0;
  for (int y = kY0; y < kY0 + kFont; ++y) {
    for (int x = 880; x < 1024; ++x) {
      const std::uint32_t blue = At(frame, x, y) & 0xFF;
      auto& brightest = x < designatorLeft ? brightestDigit : brightestDesignator;
      brightest = std::max(brightest, blue);
    }
  }
  EXPECT_EQ(brightestDigit, 0xFFu);
  EXPECT_EQ(brightestDesignator, 0x80u);
}

TEST_F(ClockFixture, A24HourTimeIsCentredInTheBandStartingAtX911) {
  Show("HH:mm", 22, 45);
  const RECT ink = InkBounds(Frame());
  ASSERT_LT(ink.left, ink.right);
  const int leftMargin = ink.left - kX0;
  const int rightMargin = kX0 + 106 - ink.right;
  EXPECT_GT(leftMargin, 0);
  EXPECT_NEAR(leftMargin, rightMargin, 3);
  // Bold Arial of a 22-pixel cell: digits stand from a little below the cell's top to the
  // baseline at 18 pixels.
  EXPECT_GE(ink.top, kY0 + 2);
  EXPECT_EQ(ink.bottom, kY0 + 18);
}

TEST_F(ClockFixture, ATextWiderThanTheBandStartsLeftOfX0) {
  Show("h:mm tt", 22, 45, "in the morning", "in the evening");
  ASSERT_GT(reference.Width("10:45 in the evening", kFont), 106);
  const Pixels frame = Frame();
  EXPECT_GT(Lit(frame, RECT{0, kY0, kX0, kY0 + kFont}), 0);
  EXPECT_EQ(InkBounds(frame).left, InkBounds([&] {
              reference.Clear();
              reference.Text(Left("10:45 in the evening"), kY0, "10:45 in the evening", kFont, kWhite);
              return reference.Read();
            }()).left);
}

TEST_F(ClockFixture, TheColonShowsInTheFirstTwelveFramesOfEachSecond) {
  Show("HH:mm", 22, 45);
  const int left = Left("22:45");
  const RECT colon{left + reference.Width("22", kFont), kY0, left + reference.Width("22:", kFont), kY0 + kFont};
  const RECT minutes{colon.right, kY0, kX0 + 106, kY0 + kFont};
  for (int second : {8, 9}) {
    time.time.second = second;
    for (int frame = 1; frame <= 25; ++frame) {
      const Pixels pixels = Frame();
      EXPECT_EQ(Lit(pixels, colon) > 0, frame <= 12) << "second " << second << " frame " << frame;
      EXPECT_GT(Lit(pixels, minutes), 0) << "the minutes stay where they are";
    }
  }
  // A second that lasts longer than 25 frames keeps the colon hidden until the next change.
  for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(Lit(Frame(), colon), 0);
  time.time.second = 10;
  EXPECT_GT(Lit(Frame(), colon), 0);
}

TEST_F(ClockFixture, TheBlinkFollowsTheFrameInterval) {
  Show("HH:mm", 22, 45);
  const int left = Left("22:45");
  const RECT colon{left + reference.Width("22", kFont), kY0, left + reference.Width("22:", kFont), kY0 + kFont};
  const struct {
    int interval, framesShown;
  } cases[] = {{100, 5}, {20, 25}, {500, 1}, {501, 0}, {1000, 0}};
  for (const auto& row : cases) {
    engine->SetInterval(row.interval);
    time.time.second = (time.time.second + 1) % 60;
    int shown = 0;
    for (int frame = 0; frame < 40; ++frame) shown += Lit(Frame(), colon) > 0;
    EXPECT_EQ(shown, row.framesShown) << "interval " << row.interval;
  }
}

TEST_F(ClockFixture, WithoutADeviceContextNothingIsDrawnAndTheBlinkStands) {
  Show("HH:mm", 22, 45);
  Frame();
  Frame();
  ASSERT_EQ(clock->BlinkCount, 1);
  recorder.FailCall("back.GetDC", DDERR_SURFACELOST);
  const Pixels pixels = Frame();
  EXPECT_EQ(Lit(pixels, RECT{0, 0, kScreenWidth, kScreenHeight}), 0);
  EXPECT_EQ(clock->BlinkCount, 1);
  Frame();
  EXPECT_EQ(clock->BlinkCount, 2);
}

TEST_F(ClockFixture, TheClassNameKeepsTheEnginesPassesAway) {
  EXPECT_EQ(clock->ClassName(), "TVGC");
}

TEST(ClockParse1, CutsFromTheStartAtTheFirstMarker) {
  const struct {
    const char* source;
    const char* close;
    const char* inner;
    const char* rest;
  } cases[] = {
      {"22:45", ":", "22", "45"},
      {"10:45 PM", ":", "10", "45 PM"},
      {"45 PM", " ", "45", "PM"},
      {"2245", ":", "", "2245"},
      {"", ":", "", ""},
      {":45", ":", "", "45"},
  };
  TVGC clock(nullptr);
  for (const auto& row : cases) {
    std::string rest = "old";
    std::string inner = "old";
    clock.Parse1(row.source, "BEGIN", row.close, rest, inner);
    EXPECT_EQ(inner, row.inner) << row.source;
    EXPECT_EQ(rest, row.rest) << row.source;
  }
  std::string text = "10:45 PM";
  std::string hours;
  clock.Parse1(text, "BEGIN", ":", text, hours);  // the source is also the rest, as the clock uses it
  EXPECT_EQ(hours, "10");
  EXPECT_EQ(text, "45 PM");
}

}  // namespace
}  // namespace gadget_test
