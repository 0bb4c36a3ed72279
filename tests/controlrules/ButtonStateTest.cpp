// The two-state button's rules, without a window: which picture shows after each mouse event
// and how often the button clicks.
#include <gtest/gtest.h>

#include <vector>

#include "controlrules/ButtonState.h"

namespace {

using widgets::ButtonAfter;
using widgets::ButtonEvent;

TEST(ButtonState, EachReleaseClicksOnceAndOnlyAPressShowsThePressedPicture) {
  const struct {
    const char* name;
    std::vector<ButtonEvent> events;
    bool pressed;  // after the last event
    int clicks;
  } cases[] = {
      {"a press", {ButtonEvent::Press}, true, 0},
      {"a press and its release", {ButtonEvent::Press, ButtonEvent::Release}, false, 1},
      {"two clicks", {ButtonEvent::Press, ButtonEvent::Release, ButtonEvent::Press, ButtonEvent::Release}, false, 2},
      {"a second button pressed meanwhile", {ButtonEvent::Press, ButtonEvent::Press, ButtonEvent::Release}, false, 1},
      {"a release without a press here", {ButtonEvent::Release}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool pressed = false;
    int clicks = 0;
    for (const ButtonEvent event : c.events) {
      const widgets::ButtonStep step = ButtonAfter(event);
      pressed = step.pressed;
      clicks += step.click ? 1 : 0;
    }
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(clicks, c.clicks);
  }
}

}  // namespace
