// The fader's position arithmetic, without a window.
#include <gtest/gtest.h>

#include "controlrules/FaderMapping.h"

namespace {

using widgets::FaderKnobLeft;
using widgets::FaderKnobTop;
using widgets::FaderValueAt;

TEST(FaderMapping, PointerToValueWithTheDialogsPictures) {
  // Track 199 wide, knob 34 wide: v = ((x - 17) * 256) / 165, truncated, clamped to 0..256.
  const struct {
    int x;
    int value;
  } cases[] = {
      {17, 0},     {18, 1},      {19, 3},     // 512 / 165 = 3.10
      {100, 128},                             // 83 * 256 / 165 = 128.78
      {181, 254},                             // 164 * 256 / 165 = 254.45
      {182, 256},                             // the knob's right edge on the track's
      {183, 256},  {500, 256},                // beyond the right end
      {16, 0},                                // -256 / 165 truncates to -1, then 0
      {0, 0},      {-40, 0},    {-100000, 0}, // beyond the left end
      {100000, 256},
  };
  for (const auto& c : cases) {
    const auto result = FaderValueAt(c.x, 199, 34);
    EXPECT_TRUE(result.mapped) << c.x;
    EXPECT_EQ(result.value, c.value) << "x = " << c.x;
  }
}

TEST(FaderMapping, HalfTheKnobWidthTruncatesForAnOddKnob) {
  // Knob 33: 33 / 2 = 16, travel 166.
  EXPECT_EQ(FaderValueAt(16, 199, 33).value, 0);
  EXPECT_EQ(FaderValueAt(17, 199, 33).value, 1);  // 256 / 166 = 1.54
  EXPECT_EQ(FaderValueAt(182, 199, 33).value, 256);
  EXPECT_EQ(FaderValueAt(181, 199, 33).value, 254);  // 165 * 256 / 166 = 254.46
}

TEST(FaderMapping, NoTravelMapsNothing) {
  // No pictures yet, or a knob as wide as the track: there is nothing to divide by.
  for (const auto& [ground, knob] : {std::pair{0, 0}, std::pair{34, 34}, std::pair{20, 34}}) {
    EXPECT_FALSE(FaderValueAt(10, ground, knob).mapped) << ground << " " << knob;
  }
}

TEST(FaderMapping, KnobPlacement) {
  const struct {
    int value;
    int left;
  } cases[] = {
      {0, 0}, {1, 0}, {2, 1}, {128, 82}, {200, 128}, {255, 164}, {256, 165},
      {300, 193},   // set in code: beyond the track's right end, drawn cut off
      {-10, -6},    // truncation toward zero, not down
  };
  for (const auto& c : cases) EXPECT_EQ(FaderKnobLeft(199, 34, c.value), c.left) << c.value;
  EXPECT_EQ(FaderKnobTop(24, 16), 3);
  EXPECT_EQ(FaderKnobTop(25, 16), 3);
  EXPECT_EQ(FaderKnobTop(24, 15), 4);
  EXPECT_EQ(FaderKnobTop(10, 16), -4);
}

TEST(FaderMapping, EveryPositionOnTheTrackMapsBackToItsKnobPlace) {
  // Dragging to x puts the knob's centre within one pixel left of x.
  for (int x = 17; x <= 182; ++x) {
    const int value = FaderValueAt(x, 199, 34).value;
    const int centre = FaderKnobLeft(199, 34, value) + 17;
    EXPECT_LE(centre, x) << x;
    EXPECT_GE(centre, x - 1) << x;
  }
}

}  // namespace
