// The frame clock: starting and stopping, BigTick, the period, the pause, the idle-driven
// frames and the overlays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/EngineFixture.h"
#include "platform/DeviceContext.h"

namespace engine_test {
namespace {

using ::testing::IsEmpty;

// BigTick flips once per 500 counted ticks at the default 40 ms interval. Ticks 1 to 500 leave it
// false, and tick 501 sets it. Ticks 502 to 1001 keep it set, and tick 1002 clears it again.
TEST_F(EngineFixture, BigTickTurnsOnTheFiveHundredAndFirstCountedTick) {
  OpenScene();
  engine->SetTimerEnabled(true);
  for (int tick = 1; tick <= 500; ++tick) timers.Tick();
  EXPECT_FALSE(engine->BigTick);
  timers.Tick();
  EXPECT_TRUE(engine->BigTick);
  for (int tick = 1; tick <= 500; ++tick) timers.Tick();
  EXPECT_TRUE(engine->BigTick);
  timers.Tick();
  EXPECT_FALSE(engine->BigTick);
}

// Switching the timer off and on does not reset the tick count. The 300 ticks before the stop and
// the 200 after it add up to 500, so BigTick is still false, and the next tick is the 501st and
// turns it on.
TEST_F(EngineFixture, StoppingAndRestartingTheClockKeepsTheCount) {
  OpenScene();
  engine->SetTimerEnabled(true);
  for (int tick = 0; tick < 300; ++tick) timers.Tick();
  engine->SetTimerEnabled(false);
  engine->SetTimerEnabled(true);
  for (int tick = 0; tick < 200; ++tick) timers.Tick();
  EXPECT_FALSE(engine->BigTick);
  timers.Tick();
  EXPECT_TRUE(engine->BigTick);
}

// Every row agrees with a period of (1000 / delay) * 20 in integer division. For example, delay 30
// gives 1000 / 30 = 33 and 33 * 20 = 660, and delay 1001 gives 0 * 20 = 0.
TEST_F(EngineFixture, ThePeriodSetsTheBigTickSpan) {
  const struct {
    int delay;
    int period;
  } cases[] = {{40, 500}, {30, 660}, {1, 20000}, {1000, 20}, {1001, 0}, {5000, 0}};
  for (const auto& row : cases) {
    engine->SetInterval(row.delay);
    EXPECT_EQ(engine->GetInterval(), row.delay);
    EXPECT_EQ(engine->FBigTickPeriod, row.period) << row.delay;
  }
  // A period below 1 ms is not taken: the old one stays.
  engine->SetInterval(0);
  // Both calls are refused, so the interval stays at 5000 from the last table row and the period
  // stays at 0.
  engine->SetInterval(-40);
  EXPECT_EQ(engine->GetInterval(), 5000);
  EXPECT_EQ(engine->FBigTickPeriod, 0);
}

// At 1200 ms the period works out to 0. From this test, a period of 0 makes BigTick toggle on
// every tick instead of every so many ticks.
TEST_F(EngineFixture, WithAPeriodAboveOneSecondBigTickChangesEveryTick) {
  engine->SetInterval(1200);
  engine->SetEnabled(true);
  engine->SetTimerEnabled(true);
  bool previous = engine->BigTick;
  for (int tick = 0; tick < 4; ++tick) {
    timers.Tick();
    EXPECT_NE(engine->BigTick.load(), previous);
    previous = engine->BigTick;
  }
}

// Enabling the timer before the scene is open is ignored: it reads false and starts nothing. Once
// open, a second enable starts no second timer, and a second disable makes no second kill. The
// start uses the 40 ms default interval, resolution 0, periodic mode and the engine pointer as its
// user value.
TEST_F(EngineFixture, TheClockStartsOnlyWhileEnabledAndOnlyOnce) {
  engine->SetTimerEnabled(true);
  EXPECT_FALSE(engine->GetTimerEnabled());
  EXPECT_EQ(timers.StartCount(), 0);
  OpenScene();
  engine->SetTimerEnabled(true);
  engine->SetTimerEnabled(true);
  EXPECT_EQ(timers.StartCount(), 1);
  EXPECT_EQ(timers.Running(), 1);
  const auto started = timers.LastStarted();
  EXPECT_EQ(started.delay, 40u);
  EXPECT_EQ(started.resolution, 0u);
  EXPECT_EQ(started.flags, TIME_PERIODIC);
  EXPECT_EQ(started.user, reinterpret_cast<DWORD_PTR>(engine));
  engine->SetTimerEnabled(false);
  engine->SetTimerEnabled(false);
  EXPECT_EQ(timers.KillCount(), 1);
  EXPECT_NE(engine->FTimerID, 0u);  // the identifier keeps its value
}

// A refused start leaves FTimerID at 0 while the flag still reads enabled. Because of that 0,
// disabling makes no kill call at all.
TEST_F(EngineFixture, ATimerThatCannotStartReadsEnabledAndStopsWithoutACall) {
  OpenScene();
  timers.FailStarts(true);
  engine->SetTimerEnabled(true);
  EXPECT_TRUE(engine->GetTimerEnabled());
  EXPECT_EQ(engine->FTimerID, 0u);
  engine->SetTimerEnabled(false);
  EXPECT_EQ(timers.KillCount(), 0);
}

// With FActive false, TimerTick returns before any display call, before OnTimer, and before
// FTickCount is incremented.
TEST_F(EngineFixture, WhileInactiveATickNeitherDrawsNorCounts) {
  OpenScene();
  int frames = 0;
  engine->OnTimer = [&](TComponent&) { ++frames; };
  engine->FActive = false;
  recorder.Clear();
  engine->TimerTick();
  EXPECT_THAT(recorder.Calls(), IsEmpty());
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(engine->FTickCount, 0);
}

// With UseIdle, enabling installs Application.OnIdle. Each idle call sets done to false so that
// idle calls keep coming, fires OnGameLoop, and draws and flips one frame without counting a tick.
// StopIdle(true) removes the handler, StopIdle(false) puts it back, and disabling the engine
// removes it.
TEST_F(EngineFixture, IdleDrivenFramesDrawOnTheMainThreadAndDoNotCount) {
  engine->SetUseIdle(true);
  engine->SetWidthScreen(1024);
  engine->SetHeightScreen(768);
  engine->SetColorDepth(32);
  engine->SetEnabled(true);
  ASSERT_TRUE(static_cast<bool>(application.OnIdle));
  int idleFrames = 0;
  int timerEvents = 0;
  engine->OnGameLoop = [&](TComponent&) { ++idleFrames; };
  engine->OnTimer = [&](TComponent&) { ++timerEvents; };
  recorder.Clear();
  bool done = true;
  application.OnIdle(done);
  EXPECT_FALSE(done);
  EXPECT_EQ(idleFrames, 1);
  EXPECT_EQ(recorder.CallsStartingWith("primary.Flip").size(), 1u);
  EXPECT_EQ(engine->FTickCount, 0);
  // With the idle clock, a timer tick only fires the event and counts.
  recorder.Clear();
  engine->TimerTick();
  EXPECT_EQ(timerEvents, 1);
  EXPECT_THAT(recorder.Calls(), IsEmpty());
  EXPECT_EQ(engine->FTickCount, 1);
  engine->StopIdle(true);
  EXPECT_FALSE(static_cast<bool>(application.OnIdle));
  engine->StopIdle(false);
  EXPECT_TRUE(static_cast<bool>(application.OnIdle));
  engine->SetEnabled(false);
  EXPECT_FALSE(static_cast<bool>(application.OnIdle));
}

// The pixels of `text` drawn as the overlays draw it, on black.
std::vector<std::uint32_t> ReferenceText(IDirectDraw* ddraw, const std::string& text, int x, int y) {
  // The surface is the same 1024x768 as the display, so the returned vector can be compared whole
  // against a presented frame.
  DDSURFACEDESC description{};
  description.dwSize = kSurfaceDescSize;
  description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  description.dwWidth = 1024;
  description.dwHeight = 768;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface* surface = nullptr;
  EXPECT_EQ(ddraw->CreateSurface(&description, &surface, nullptr), DD_OK);
  HDC dc = nullptr;
  EXPECT_EQ(surface->GetDC(&dc), DD_OK);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
  surface->ReleaseDC(dc);
  DDSURFACEDESC locked{};
  EXPECT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), DD_OK);
  std::vector<std::uint32_t> pixels(1024 * 768);
  std::memcpy(pixels.data(), locked.lpSurface, pixels.size() * 4);
  surface->Unlock(nullptr);
  surface->Release();
  return pixels;
}

// The overlay sits at (20, 738), and each tick advances the clock by 40 ms. The first 19 frames
// show 0. On the 20th, 800 ms have passed, and 20 frames / 0.8 s gives 25 FPS.
TEST_F(EngineFixture, TheRateOverlayShowsZeroForNineteenFramesThenTheMeasuredRate) {
  OpenScene();
  engine->SetshowFPS(true);
  engine->SetTimerEnabled(true);
  const auto zero = ReferenceText(engine->FDD, "Frame rate: 0 FPS", 20, 738);
  const auto twentyFive = ReferenceText(engine->FDD, "Frame rate: 25 FPS", 20, 738);
  ASSERT_NE(zero, twentyFive);
  for (int frame = 1; frame <= 19; ++frame) {
    timers.Advance(40);
    timers.Tick();
    EXPECT_EQ(Presenter().LastFrame().pixels, zero) << "frame " << frame;
  }
  timers.Advance(40);
  timers.Tick();
  EXPECT_EQ(Presenter().LastFrame().pixels, twentyFive);
  // Ten frames within one millisecond measure nothing: the last rate stays.
  for (int frame = 0; frame < 10; ++frame) timers.Tick();
  EXPECT_EQ(Presenter().LastFrame().pixels, twentyFive);
}

// TestString2 is drawn at (20, 40). In the second frame it is switched off, and the two shown
// texts are empty. The frame comes out all black, which also shows that each tick clears the back
// surface before the overlays.
TEST_F(EngineFixture, TestTextsAreDrawnAtTheirRowsAndAnEmptyOneDrawsNothing) {
  OpenScene();
  engine->SetTimerEnabled(true);
  engine->SetShowTestString2(true);
  engine->SetTestString2("Lagoon");
  timers.Tick();
  EXPECT_EQ(Presenter().LastFrame().pixels, ReferenceText(engine->FDD, "Lagoon", 20, 40));
  engine->SetShowTestString2(false);
  engine->SetShowTestString(true);
  engine->SetShowTestString3(true);
  engine->SetTestString3("");
  engine->SetTestString("");
  timers.Tick();
  const auto frame = Presenter().LastFrame().pixels;
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint32_t p) { return p == 0; }));
}

}  // namespace
}  // namespace engine_test
