// The scene form: set-up, the counters of each frame, the crossing figure, the logo, the flyers.
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace scene_test {
namespace {

// Right after construction, every image and sheet has loaded with an empty error text. The frame
// timer has been started with a delay of 40. The cursor count of -1 means it was hidden once.
TEST_F(SceneFixture, TheRunStartsWithEveryLayerPlacedTheClockRunningTheSoundOnAndTheCursorHidden) {
  EXPECT_TRUE(form->Vss1->Enabled());
  EXPECT_EQ(form->Vss1->GetErrorResult(), "");
  EXPECT_TRUE(form->Vss1->GetTimerEnabled());
  EXPECT_EQ(timers.LastStarted().delay, 40u);
  EXPECT_EQ(windows.CursorCount(), -1);
  for (TVIM* image : {form->VIM1, form->VIM2logo}) {
    EXPECT_EQ(image->GetErrorResult(), "") << image->Name;
    EXPECT_NE(image->Surface(), nullptr) << image->Name;
  }
  // Each sheet has its frame count, frame size in pixels and whether it is drawn keyed
  // (Transparency). The two backdrop sheets are opaque, and the flyers and both crossing figures
  // are keyed.
  const struct {
    TVMV* sheet;
    int frames, width, height;
    bool keyed;
  } sheets[] = {{form->VMV1, 36, 1024, 303, false},       {form->VMV2, 36, 520, 110, false},
                {form->VMV3SG, 120, 70, 64, true},        {form->VMV3SGsmall, 121, 24, 16, true},
                {form->VMV3SGsmall2, 121, 24, 16, true},  {form->VMV3SGsmall3, 121, 14, 9, true},
                {form->VMV3PL, 119, 125, 110, true},      {form->VMV3PLRL, 119, 125, 110, true}};
  for (const auto& row : sheets) {
    SCOPED_TRACE(row.sheet->Name);
    EXPECT_EQ(row.sheet->GetErrorResult(), "");
    EXPECT_EQ(row.sheet->FrameCount(), row.frames);
    EXPECT_EQ(row.sheet->FrameWidth(), row.width);
    EXPECT_EQ(row.sheet->FrameHeight(), row.height);
    EXPECT_EQ(row.sheet->Transparency, row.keyed);
  }
  // The crossing's period and row are drawn at random at start-up. These bounds hold for any draw:
  // a period of 6000 to 15999 and a row of 50 to 449.
  EXPECT_GE(form->CrossPeriod, 6000);
  EXPECT_LE(form->CrossPeriod, 15999);
  EXPECT_GE(form->CrossRow, 50);
  EXPECT_LE(form->CrossRow, 449);
}

// The two backdrop sheets loop over 36 frames and the crossing over 119. At tick 120, for example,
// the sheets show frame 120 % 36 = 12 and the crossing frame 120 % 119 = 1.
TEST_F(SceneFixture, TheLoopingSheetsAndTheCrossingFigureCountTheirFrames) {
  for (int tick = 1; tick <= 120; ++tick) {
    timers.Tick();
    ASSERT_EQ(form->VMV1->GetNumberFrame(), tick % 36);
    ASSERT_EQ(form->VMV2->GetNumberFrame(), tick % 36);
    ASSERT_EQ(form->CrossFrame, tick % 119);
  }
}

// After one tick CrossPos is 13 and the left-to-right figure sits at x -117. Of its 125-pixel
// width only source columns 117 to 125 are blitted, 125 - 117 = 8 columns.
TEST_F(SceneFixture, TheFirstCrossingComesFromTheLeftWithEightColumnsShowing) {
  recorder.Clear();
  timers.Tick();
  EXPECT_EQ(form->CrossPos, 13);
  EXPECT_EQ(form->VMV3PL->GetShowX(), -117);
  EXPECT_EQ(form->VMV3PL->GetShowY(), form->CrossRow);
  EXPECT_EQ(form->VMV3PL->GetNumberFrame(), 1);
  EXPECT_EQ(BlitsOf("(117,0,125,110),1)"), 1);
  // And the parrot on path one starts where its first segment begins.
  EXPECT_EQ(form->VMV3SG->GetShowX(), 1125);
  EXPECT_EQ(form->VMV3SG->GetShowY(), 243);
  EXPECT_EQ(form->VMV3SG->GetNumberFrame(), 89);
}

// Putting CrossPos at the period makes the next tick wrap it to 0 and choose a direction. The
// figure is then placed 130 pixels off screen: at -130 on the left, or at 1154 = 1024 + 130 on the
// right.
TEST_F(SceneFixture, ACrossingLasts124TicksAndTheResetTickDrawsItOutOfSight) {
  form->CrossPos = form->CrossPeriod;  // the next tick passes the period
  timers.Tick();
  EXPECT_EQ(form->CrossPos, 0);
  TVMV& figure = form->CrossReverse != 0 ? *form->VMV3PLRL : *form->VMV3PL;
  EXPECT_EQ(figure.GetShowX(), form->CrossReverse != 0 ? 1154 : -130);
  // With a period this large, no second crossing starts within the 300 ticks counted.
  form->CrossPeriod = 1'000'000;
  int drawn = 1;  // the reset tick drew it at CrossPos 0
  // Each tick parks both figures at x 99999, and a figure drawn that tick moves its ShowX.
  // Counting the ticks where either one changed gives the ticks on screen: 123 after the reset
  // tick plus that tick, 124 in all.
  for (int tick = 0; tick < 300; ++tick) {
    form->VMV3PL->ShowX = form->VMV3PLRL->ShowX = 99999;
    timers.Tick();
    drawn += form->VMV3PL->ShowX != 99999 || form->VMV3PLRL->ShowX != 99999;
  }
  EXPECT_EQ(drawn, 124);
}

// The logo is a 553 by 366 image blitted whole. It is absent from an ordinary tick and blitted
// exactly once on a tick with Vss1->BigTick set.
TEST_F(SceneFixture, TheLogoShowsOnlyWhileBigTickIsOn) {
  recorder.Clear();
  timers.Tick();
  EXPECT_EQ(BlitsOf("(0,0,553,366),0)"), 0);
  form->Vss1->BigTick = true;
  recorder.Clear();
  timers.Tick();
  EXPECT_EQ(BlitsOf("(0,0,553,366),0)"), 1);
  // It is the last layer: nothing is drawn over it.
  EXPECT_NE(recorder.CallsStartingWith("back.BltFast").back().find("(0,0,553,366)"), std::string::npos);
}

// Within a tick the flyer sizes 14 by 9, 24 by 16 and 70 by 64 must come in that order. layer
// holds the largest size met so far, and a smaller one after it fails. More than 200 flyer blits
// over 200 ticks show that the check did not pass on empty frames.
TEST_F(SceneFixture, TheFlyersAreDrawnSmallestFirst) {
  int seen = 0;
  for (int tick = 0; tick < 200; ++tick) {
    recorder.Clear();
    timers.Tick();
    int layer = 0;
    for (const std::string& call : recorder.CallsStartingWith("back.BltFast")) {
      const char* sizes[] = {"14,9)", "24,16)", "70,64)"};
      for (int next = 0; next < 3; ++next) {
        if (call.find(sizes[next]) == std::string::npos) continue;
        ASSERT_GE(next, layer) << "tick " << tick;  // a smaller bird after a larger one
        layer = next;
        ++seen;
      }
    }
  }
  EXPECT_GT(seen, 200);
}

// Pixels are read as 32-bit values at index y * 1024 + x, with blue in the low byte and red in
// bits 16 to 23. Blue must beat red at (512, 20) and at (512, 700).
TEST_F(SceneFixture, AFrameLooksLikeTheLagoon) {
  timers.Tick();
  const platform::FrameSnapshot frame =
      static_cast<platform::HeadlessWindow*>(form->Handle())->Headless().LastFrame();
  ASSERT_EQ(frame.width, 1024);
  // Sky above, sea below: blue dominates at the top and in the water.
  for (auto [x, y] : {std::pair{512, 20}, std::pair{512, 700}}) {
    const std::uint32_t p = frame.pixels[static_cast<std::size_t>(y) * 1024 + x];
    EXPECT_GT(p & 0xFF, (p >> 16) & 0xFF) << x << "," << y;
  }
}

// The observer runs on every call recorded during ExitSaver. For each call it notes whether the
// worker had been told to terminate and whether sound still played. The first timer kill, display
// release and ShowCursor(1) are then checked against those notes.
TEST_F(SceneFixture, ExitGivesEverythingBackInOrder) {
  EXPECT_TRUE(sound.Playing());
  // The steps as the fakes see them, each with what the rest of the run was doing then.
  struct Step {
    std::string call;
    bool workerTold;
    bool soundPlaying;
  };
  std::vector<Step> steps;
  recorder.Clear();
  timers.AttachRecorder(&recorder);
  windows.AttachRecorder(&recorder);
  recorder.SetObserver([&](const std::string& call) {
    steps.push_back({call, form->Worker->Terminated(), sound.Playing()});
  });
  form->ExitSaver();
  recorder.SetObserver(nullptr);
  timers.AttachRecorder(nullptr);
  windows.AttachRecorder(nullptr);
  // Returns the index of the first step whose call starts with prefix (rfind at position 0 is a
  // starts-with test). When there is none, it records a failure and returns steps.size().
  const auto first = [&](const std::string& prefix) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].call.rfind(prefix, 0) == 0) return i;
    }
    ADD_FAILURE() << "no step " << prefix;
    return steps.size();
  };
  const std::size_t timerStop = first("timers.timeKillEvent");
  const std::size_t displayClose = first("ddraw.Release");
  const std::size_t cursorShown = first("windows.ShowCursor(1)");
  ASSERT_LT(cursorShown, steps.size());
  // 1. the worker is told to stop, 2. the frame clock stops, 3. the display closes, 4. the
  // sound stops, 5. the cursor shows.
  EXPECT_TRUE(steps[timerStop].workerTold);
  EXPECT_LT(timerStop, displayClose);
  EXPECT_TRUE(steps[displayClose].soundPlaying);
  EXPECT_LT(displayClose, cursorShown);
  EXPECT_FALSE(steps[cursorShown].soundPlaying);
  // After exit the timer is stopped and no surface is left alive. Sound is off, and the cursor
  // count is back from -1 to 0. The window is a hidden, sizeable 20 by 20 one, out of full screen,
  // and the application is terminated.
  EXPECT_FALSE(form->Vss1->GetTimerEnabled());
  EXPECT_EQ(timers.Running(), 0);
  EXPECT_FALSE(form->Vss1->Enabled());
  EXPECT_EQ(display.LiveSurfaces(), 0);
  EXPECT_FALSE(sound.Playing());
  EXPECT_EQ(windows.CursorCount(), 0);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->Width(), 20);
  EXPECT_EQ(form->Height(), 20);
  EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsSizeable);
  EXPECT_TRUE(application.Terminated());
  EXPECT_FALSE(static_cast<platform::HeadlessWindow*>(form->Handle())->Headless().InFullScreen());
}

}  // namespace
}  // namespace scene_test
