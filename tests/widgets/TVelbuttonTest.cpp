// The two-state button as a widget: pictures and size, press and release through the
// toolkit's event dispatch, OnClick on every release.
#include <gtest/gtest.h>

#include "WidgetWindow.h"
#include "widgets/TVelbutton.h"

namespace {

using widget_test::Solid;
using widget_test::WidgetWindow;

// kOwnColor equals the button's own colour set in the fixture, and kCorner is the bottom row that
// Solid can give a picture.
constexpr std::uint32_t kOff = 0x406080;
constexpr std::uint32_t kOn = 0xE0A020;
constexpr std::uint32_t kOwnColor = 0x102030;
constexpr std::uint32_t kCorner = 0xFFFFFF;
constexpr int kLeft = 40;
constexpr int kTop = 30;

class ButtonTest : public ::testing::Test {
 protected:
  // The button's own colour shows wherever no picture is drawn or a picture's keyed row lets it
  // through.
  ButtonTest() : button_(kLeft, kTop) {
    button_.color(fl_rgb_color(0x10, 0x20, 0x30));
    button_.OnClick = [this](TVelbutton& sender) {
      EXPECT_EQ(&sender, &button_);
      ++clicks_;
    };
    window_.Hold(button_);
    window_.Show();
  }
  // The window is an FLTK group, which deletes the children it still holds; removing the button
  // first leaves the fixture's member to its own destructor.
  ~ButtonTest() override { window_.Window().remove(button_); }

  void Assign() {
    // Both pictures are 76 by 26 with a white bottom row, so only the middle colour tells on from
    // off.
    const auto on = Solid(76, 26, kOn, kCorner);
    const auto off = Solid(76, 26, kOff, kCorner);
    button_.SetGround_on(&on);
    button_.SetGround_off(&off);
  }
  // Shown samples the middle of the picture, and ShownCorner samples row 25, the bottom row of a
  // 26-high picture.
  std::uint32_t Shown() { return window_.Pixel(kLeft + 30, kTop + 10); }
  std::uint32_t ShownCorner() { return window_.Pixel(kLeft + 30, kTop + 25); }

  WidgetWindow window_;
  TVelbutton button_;
  int clicks_ = 0;
};

// Each setter resizes the button to its picture, so when the sizes differ the later call decides.
TEST(ButtonSize, TheLastPictureAssignedGivesTheSize) {
  TVelbutton button(0, 0);
  EXPECT_EQ(button.w(), 100);
  EXPECT_EQ(button.h(), 100);
  const auto on = Solid(76, 26, kOn);
  const auto off = Solid(80, 30, kOff);
  button.SetGround_on(&on);
  EXPECT_EQ(button.w(), 76);
  EXPECT_EQ(button.h(), 26);
  button.SetGround_off(&off);
  EXPECT_EQ(button.w(), 80);
  EXPECT_EQ(button.h(), 30);
  button.SetGround_on(nullptr);
  EXPECT_EQ(button.w(), 80) << "null is ignored";
  EXPECT_EQ(button.Ground_on().Width(), 76);
  EXPECT_FALSE(button.Transparent());
  EXPECT_FALSE(button.Pressed());
}

TEST_F(ButtonTest, PressShowsTheOnPictureAndReleaseClicksOnce) {
  Assign();
  EXPECT_EQ(Shown(), kOff);
  // Fl::handle returns 1 when the button has taken the event.
  EXPECT_EQ(window_.Send(FL_PUSH, kLeft + 10, kTop + 10), 1);
  EXPECT_TRUE(button_.Pressed());
  EXPECT_EQ(Shown(), kOn);
  EXPECT_EQ(clicks_, 0) << "no click on the press";
  EXPECT_EQ(window_.Send(FL_RELEASE, kLeft + 10, kTop + 10), 1);
  EXPECT_FALSE(button_.Pressed());
  EXPECT_EQ(Shown(), kOff);
  EXPECT_EQ(clicks_, 1);
}

// Each case presses inside the button and drags to the release point; (300, 110) and (0, 0) both
// lie outside the 76 by 26 button.
TEST_F(ButtonTest, EveryReleaseClicksWhereverThePointerIsAndWhicheverButton) {
  Assign();
  const struct {
    const char* what;
    int button;
    int releaseX;
    int releaseY;
  } cases[] = {
      {"left, released on the button", 1, kLeft + 5, kTop + 5},
      {"left, dragged off and released outside", 1, 300, 110},
      {"right", 3, kLeft + 5, kTop + 5},
      {"middle, released outside", 2, 0, 0},
  };
  int expected = 0;
  for (const auto& c : cases) {
    window_.Send(FL_PUSH, kLeft + 20, kTop + 10, c.button);
    window_.Send(FL_DRAG, c.releaseX, c.releaseY, c.button);
    EXPECT_TRUE(button_.Pressed()) << c.what << ": moving away does not cancel";
    window_.Send(FL_RELEASE, c.releaseX, c.releaseY, c.button);
    // expected is raised before the comparison, so every case must add exactly one click.
    EXPECT_EQ(clicks_, ++expected) << c.what;
    EXPECT_FALSE(button_.Pressed()) << c.what;
  }
}

// With no on picture set, the pressed state shows only the button's own colour.
TEST_F(ButtonTest, WithOnlyTheOffPictureThePressedStateDrawsNoPicture) {
  const auto off = Solid(76, 26, kOff);
  button_.SetGround_off(&off);
  EXPECT_EQ(Shown(), kOff);
  window_.Send(FL_PUSH, kLeft + 10, kTop + 10);
  EXPECT_EQ(Shown(), kOwnColor);
  window_.Send(FL_RELEASE, kLeft + 10, kTop + 10);
  EXPECT_EQ(Shown(), kOff);
}

TEST_F(ButtonTest, TransparentKeysOutEachPicturesBottomLeftColourWhateverTheFlag) {
  Assign();
  // Before any SetTransparent call the bottom row shows the picture's own white.
  EXPECT_EQ(ShownCorner(), kCorner) << "opaque until Transparent is set";
  // True comes first; after setting it back to false the corner is still keyed out.
  for (const bool flag : {true, false}) {
    button_.SetTransparent(flag);
    EXPECT_EQ(button_.Transparent(), flag);
    EXPECT_EQ(ShownCorner(), kOwnColor) << flag;
    EXPECT_EQ(Shown(), kOff) << flag;
    window_.Send(FL_PUSH, kLeft + 10, kTop + 10);
    EXPECT_EQ(ShownCorner(), kOwnColor) << flag;
    EXPECT_EQ(Shown(), kOn) << flag;
    // The release restores the off state, so the next flag starts from the same picture.
    window_.Send(FL_RELEASE, kLeft + 10, kTop + 10);
  }
}

}  // namespace
