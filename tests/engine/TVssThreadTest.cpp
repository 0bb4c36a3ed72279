// The engine on the real timer thread: frames come from another thread, and closing waits for
// a tick in progress before anything is released.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/EngineFixture.h"
#include "platform/ThreadTimerService.h"
#include "support/WaitUntil.h"

namespace engine_test {
namespace {

TEST(EngineOnTimerThread, ClosingWaitsForTheTickInProgress) {
  TempSettingsFolder settings;
  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ThreadTimerService timers;
  Application application({&windows, &display, &timers, nullptr});
  TestForm* form = application.CreateForm<TestForm>();
  TVss* engine = MakeComponent<TVss>(form);
  engine->SetUseIdle(false);
  engine->SetWidthScreen(320);
  engine->SetHeightScreen(240);
  engine->SetColorDepth(32);
  engine->SetInterval(5);
  engine->SetEnabled(true);

  std::atomic<int> ticks{0};
  std::atomic<bool> inTick{false};
  std::atomic<bool> sawOtherThread{false};
  const auto mainThread = std::this_thread::get_id();
  engine->OnTimer = [&](TComponent&) {
    inTick = true;
    if (std::this_thread::get_id() != mainThread) sawOtherThread = true;
    // Draw into the back surface while the main thread is trying to close the display.
    HDC dc = nullptr;
    if (engine->FDDBACK->GetDC(&dc) == DD_OK) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      engine->FDDBACK->ReleaseDC(dc);
    }
    ++ticks;
    inTick = false;
  };
  engine->SetTimerEnabled(true);
  ASSERT_TRUE(test_support::WaitUntil([&] { return ticks >= 3; }));
  while (!inTick) std::this_thread::yield();
  engine->SetEnabled(false);
  EXPECT_FALSE(inTick);
  const int after = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks, after);
  EXPECT_TRUE(sawOtherThread);
  EXPECT_EQ(display.LiveSurfaces(), 0);
}

}  // namespace
}  // namespace engine_test
