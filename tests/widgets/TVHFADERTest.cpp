// The fader as a widget: size rules, dragging through the toolkit's event dispatch, the event,
// and what it draws.
#include <gtest/gtest.h>

#include "WidgetWindow.h"
#include "widgets/TVHFADER.h"

namespace {

using widget_test::Solid;
using widget_test::WidgetWindow;

constexpr std::uint32_t kTrack = 0x2040A0;
constexpr std::uint32_t kKnob = 0xC02020;
constexpr std::uint32_t kKey = 0x00FF00;
constexpr int kLeft = 10;  // the fader's place in the window
constexpr int kTop = 20;

class FaderTest : public ::testing::Test {
 protected:
  FaderTest() : fader_(kLeft, kTop) {
    const auto ground = Solid(199, 24, kTrack);
    const auto knob = Solid(34, 16, kKnob, kKey);  // its bottom row is the transparent colour
    fader_.SetGround(&ground);
    fader_.SetKnob(&knob);
    fader_.OnValueChanged = [this](TVHFADER& sender) {
      EXPECT_EQ(&sender, &fader_);
      values_.push_back(sender.Value());
    };
    window_.Hold(fader_);
    window_.Show();
  }
  ~FaderTest() override { window_.Window().remove(fader_); }

  // Pointer at control x-coordinate `x`, half-way down.
  int Send(int event, int x, int button = 1) { return window_.Send(event, kLeft + x, kTop + 12, button); }

  WidgetWindow window_;
  TVHFADER fader_;
  std::vector<int> values_;
};

TEST(FaderSize, StartsAt100x100AndTakesTheTracksSize) {
  TVHFADER fader(0, 0);
  EXPECT_EQ(fader.w(), 100);
  EXPECT_EQ(fader.h(), 100);
  EXPECT_EQ(fader.Value(), 256);
  EXPECT_FALSE(fader.Dragging());
  const auto knob = Solid(34, 16, kKnob);
  fader.SetKnob(&knob);
  EXPECT_EQ(fader.w(), 100) << "a knob leaves the size alone";
  const auto ground = Solid(199, 24, kTrack);
  fader.SetGround(&ground);
  EXPECT_EQ(fader.w(), 199);
  EXPECT_EQ(fader.h(), 24);
  fader.SetGround(nullptr);
  fader.SetKnob(nullptr);
  EXPECT_EQ(fader.Ground().Width(), 199) << "null pictures are ignored";
  EXPECT_EQ(fader.Knob().Width(), 34);
  EXPECT_EQ(fader.w(), 199);
}

TEST_F(FaderTest, PressAndReleaseWithoutMoveChangeNothing) {
  fader_.SetValue(100);
  EXPECT_EQ(Send(FL_PUSH, 20), 1);
  EXPECT_TRUE(fader_.Dragging());
  EXPECT_EQ(Send(FL_RELEASE, 20), 1);
  EXPECT_FALSE(fader_.Dragging());
  EXPECT_EQ(fader_.Value(), 100);
  EXPECT_TRUE(values_.empty());
}

TEST_F(FaderTest, DraggingMapsClampsAndFiresOnEveryMove) {
  Send(FL_PUSH, 100);
  EXPECT_EQ(fader_.Value(), 256) << "the press itself changes nothing";
  for (const int x : {100, 100, 18, 0, -300, 182, 183, 900}) Send(FL_DRAG, x);
  Send(FL_RELEASE, 900);
  // Also the repeated move to the same place fires; beyond either end clamps.
  EXPECT_EQ(values_, (std::vector<int>{128, 128, 1, 0, 0, 256, 256, 256}));
  EXPECT_EQ(fader_.Value(), 256);
}

TEST_F(FaderTest, MovesWithoutAPressedButtonDoNothing) {
  fader_.SetValue(50);
  Send(FL_MOVE, 100);
  Send(FL_PUSH, 100);
  Send(FL_RELEASE, 100);
  Send(FL_MOVE, 10);
  EXPECT_EQ(fader_.Value(), 50);
  EXPECT_TRUE(values_.empty());
}

TEST_F(FaderTest, AnyButtonDrags) {
  Send(FL_PUSH, 100, 3);
  Send(FL_DRAG, 17, 3);
  Send(FL_RELEASE, 17, 3);
  EXPECT_EQ(values_, std::vector<int>{0});
}

TEST_F(FaderTest, SettingTheValueInCodeStoresItUnclampedAndFiresNothing) {
  for (const int value : {300, -5, 0, 256}) {
    fader_.SetValue(value);
    EXPECT_EQ(fader_.Value(), value);
  }
  EXPECT_TRUE(values_.empty());
}

TEST_F(FaderTest, DrawsTheKnobAtItsValueWithItsCornerColourKeyedOut) {
  // Knob at x = (165 * Value) / 256, y = 3; its bottom row (the key colour) lets the track
  // show through.
  const struct {
    int value;
    int knobLeft;
  } cases[] = {{0, 0}, {128, 82}, {200, 128}, {256, 165}, {300, 193}};
  for (const auto& c : cases) {
    fader_.SetValue(c.value);
    const auto pixels = window_.Pixels();
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(kTop + y) * WidgetWindow::kWidth + kLeft + x]; };
    SCOPED_TRACE(c.value);
    EXPECT_EQ(at(c.knobLeft, 3), kKnob);
    EXPECT_EQ(at(std::min(c.knobLeft + 33, 198), 17), kKnob);
    EXPECT_EQ(at(c.knobLeft + 5, 18), kTrack) << "the knob's keyed bottom row";
    EXPECT_EQ(at(c.knobLeft + 5, 2), kTrack) << "above the knob";
    EXPECT_EQ(at(c.knobLeft + 5, 19), kTrack) << "below the knob";
    if (c.knobLeft > 0) {
      EXPECT_EQ(at(c.knobLeft - 1, 8), kTrack);
    }
    // The knob never spills out of the control, also when it lies beyond the track's end.
    EXPECT_EQ(pixels[static_cast<std::size_t>(kTop + 8) * WidgetWindow::kWidth + kLeft + 199],
              WidgetWindow::kBackground);
  }
}

}  // namespace
