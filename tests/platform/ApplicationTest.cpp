// The application object's message loop: a handler's exception is reported with the
// application's title and the loop goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/fake/HeadlessWindowSystem.h"
#include "platform/fake/ManualTimerService.h"
#include "platform/SoftwareDisplay.h"

namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;

// Members are constructed in declaration order, so the fake window system, display and timer
// service exist before application is built with pointers to them, and they are destroyed after
// it.
struct LoopFixture : ::testing::Test {
  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ManualTimerService timers;
  Application application{{&windows, &display, &timers, nullptr}};
};

// Tasks after each throw still run, and Terminate inside the last task ends Run. The expected
// boxes show a period added to a message that lacks one but not doubled on a message that already
// ends with one.
TEST_F(LoopFixture, RunReportsAHandlersExceptionAndGoesOn) {
  application.Title = "Screensaver Configuration";
  std::vector<std::string> handled;
  windows.PostTask([] { throw std::runtime_error("the proxy port is not a number"); });
  windows.PostTask([&] { handled.push_back("after the failure"); });
  windows.PostTask([&] { throw std::invalid_argument("second failure."); });
  windows.PostTask([&] {
    handled.push_back("last");
    application.Terminate();
  });
  application.Run();
  EXPECT_EQ(handled, (std::vector<std::string>{"after the failure", "last"}));
  EXPECT_EQ(windows.MessageBoxes(), (Boxes{{"Screensaver Configuration", "the proxy port is not a number."},
                                           {"Screensaver Configuration", "second failure."}}));
}

// With no Title set, the box carries "Lagoonia". idles reaching 2 shows that the idle handler was
// called again after it threw.
TEST_F(LoopFixture, AnIdleHandlersExceptionIsReportedToo) {
  int idles = 0;
  application.OnIdle = [&](bool&) {
    if (++idles == 1) throw std::runtime_error("idle failed");
    application.Terminate();
  };
  application.Run();
  EXPECT_EQ(idles, 2);
  EXPECT_EQ(windows.MessageBoxes(), (Boxes{{"Lagoonia", "idle failed."}}));
}

// Neither call lets the exception escape, and by the second call the task posted after the failing
// one has run; only one box is shown.
TEST_F(LoopFixture, ProcessMessagesReportsAndReturnsNormally) {
  bool later = false;
  windows.PostTask([] { throw std::runtime_error("during a request"); });
  windows.PostTask([&] { later = true; });
  EXPECT_NO_THROW(application.ProcessMessages());
  EXPECT_NO_THROW(application.ProcessMessages());
  EXPECT_TRUE(later);
  EXPECT_EQ(windows.MessageBoxes(), (Boxes{{"Lagoonia", "during a request."}}));
}

}  // namespace
