// The user's control of a run: the mouse rule, the keys that end it, and the pages F2 and F3
// hand to the browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/WindowSystem.h"

namespace scene_test {
namespace {

// The first move only stores LastMouseX and LastMouseY. There is no earlier position to measure a
// jump from, so even a far point like (900, 700) leaves the run going.
TEST_F(SceneFixture, TheFirstMouseEventOnlyRecordsThePosition) {
  form->FormMouseMove(900, 700);
  EXPECT_FALSE(application.Terminated());
  EXPECT_EQ(form->LastMouseX, 900);
  EXPECT_EQ(form->LastMouseY, 700);
}

// One mouse case. The moves go to FormMouseMove in order, and ends says whether the run must be
// terminated after the last one. The name becomes the instance's suffix through the lambda at the
// end of the instantiation.
struct MouseCase {
  const char* name;
  std::vector<std::pair<int, int>> moves;
  bool ends;
};

class MouseRule : public SceneFixture, public ::testing::WithParamInterface<MouseCase> {};

// Each move is compared with the one before, one axis at a time. A change of more than five in x
// or in y ends the run, so six across ends it and five does not. A five by five diagonal, about
// seven pixels in a straight line, still does not end it.
TEST_P(MouseRule, MovesBetweenTwoEventsOfMoreThanFivePixelsEndTheRun) {
  for (auto [x, y] : GetParam().moves) form->FormMouseMove(x, y);
  EXPECT_EQ(application.Terminated(), GetParam().ends);
}

// The lambda names each instance after its case, so a failure reads with its name, such as
// SixAcross.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseRule,
    ::testing::Values(
        MouseCase{"SixAcross", {{100, 100}, {106, 100}}, true},
        MouseCase{"FiveAcross", {{100, 100}, {105, 100}}, false},
        MouseCase{"SixUp", {{100, 100}, {100, 94}}, true},
        MouseCase{"FiveDiagonal", {{100, 100}, {95, 105}}, false},
        // A slow drift never ends it, however far it goes.
        MouseCase{"SlowDrift", {{100, 100}, {105, 105}, {110, 110}, {115, 115}, {120, 120}, {125, 125}}, false},
        // With the previous x at 0 a horizontal jump is not tested; a vertical one still is.
        MouseCase{"FromXZero", {{0, 100}, {500, 100}}, false},
        MouseCase{"FromXZeroUpAndDown", {{0, 100}, {500, 106}}, true},
        MouseCase{"FromYZero", {{100, 0}, {100, 400}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only Escape, character 27 through FormKeyPress, ends the run. Enter, space, letters and F1 leave
// it going, whether sent as characters or as key codes.
TEST_F(SceneFixture, OtherKeysDoNothingAndEscapeEnds) {
  for (char key : {'\r', ' ', 'a', 'Q'}) form->FormKeyPress(key);
  for (unsigned key : {platform::VK_RETURN, platform::VK_SPACE, unsigned('A'), platform::VK_F1}) form->FormKeyDown(key);
  EXPECT_FALSE(application.Terminated());
  form->FormKeyPress(27);
  EXPECT_TRUE(application.Terminated());
}

// ForecastAddress is static and maps a location code to the forecast page of its coordinates, with
// four decimals and the sign kept. A code it does not know and an empty code both give the empty
// string.
TEST(ForecastAddress, ThePlacesCoordinatesOnAForecastPageOverHttps) {
  EXPECT_EQ(TForm1::ForecastAddress("BRXX0953"), "https://www.yr.no/en/forecast/daily-table/-6.3653,-48.0728");
  EXPECT_EQ(TForm1::ForecastAddress("20001"), "https://www.yr.no/en/forecast/daily-table/38.9121,-77.0214");
  EXPECT_EQ(TForm1::ForecastAddress("XXXX9999"), "");
  EXPECT_EQ(TForm1::ForecastAddress(""), "");
}

// F3 hands the browser one address and ends the run. The address is the one ForecastAddress gives
// above for "20001".
TEST_F(SceneFixture, F3OpensTheForecastPageThenEndsTheRun) {
  form->FormKeyDown(platform::VK_F3);
  EXPECT_TRUE(application.Terminated());
  EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://www.yr.no/en/forecast/daily-table/38.9121,-77.0214"});
}

// One F2 case: the NewsLink set before the key, and the list of addresses the recording browser
// must have been handed.
struct LinkCase {
  const char* name;
  std::string link;
  std::vector<std::string> opened;
};

class F2Link : public SceneFixture, public ::testing::WithParamInterface<LinkCase> {};

// F2 ends the run whatever the link holds. Only the https link reaches the browser; the empty,
// file, javascript and local path links open nothing.
TEST_P(F2Link, OpensOnlyAWebLinkAndEndsTheRunInEveryCase) {
  form->NewsLink = GetParam().link;
  form->FormKeyDown(platform::VK_F2);
  EXPECT_TRUE(application.Terminated());
  EXPECT_EQ(browser.Opened(), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, F2Link,
    ::testing::Values(LinkCase{"Https", "https://example.org/news", {"https://example.org/news"}},
                      LinkCase{"Empty", "", {}}, LinkCase{"File", "file:///etc/passwd", {}},
                      LinkCase{"Script", "javascript:alert(1)", {}}, LinkCase{"LocalPath", "/usr/bin/xterm", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_test
