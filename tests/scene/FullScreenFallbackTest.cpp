// A display that refuses the full-screen mode: the run shows in a borderless window over the
// whole screen instead of staying hidden, and its exit rules still hold.
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace {

struct RefusedModeFixture : ::testing::Test {
  RefusedModeFixture() : application({&windows, &display, &timers, nullptr}) {
    windows.RefuseFullScreen();
    form = application.CreateForm<TForm1>();
  }

  platform::HeadlessPresenter& Presenter() {
    return static_cast<platform::HeadlessWindow*>(form->Handle())->Headless();
  }

  engine_test::TempSettingsFolder settingsFolder;
  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ManualTimerService timers;
  Application application;
  TForm1* form = nullptr;
};

TEST_F(RefusedModeFixture, TheRunCoversTheScreenAndDrawsItsFrames) {
  EXPECT_TRUE(Presenter().CoversScreen());
  EXPECT_EQ(Presenter().FullScreenWidth(), 1024);
  EXPECT_EQ(Presenter().FullScreenHeight(), 768);
  EXPECT_EQ(form->Vss1->GetErrorResult(), "");
  const std::uint64_t before = Presenter().FramesPresented();
  timers.Tick();
  EXPECT_GT(Presenter().FramesPresented(), before);
}

TEST_F(RefusedModeFixture, EscapeStillEndsTheRun) {
  form->FormMouseMove(100, 100);
  form->FormMouseMove(103, 102);
  EXPECT_FALSE(application.Terminated());
  form->FormKeyPress(27);
  EXPECT_TRUE(application.Terminated());
  EXPECT_FALSE(Presenter().InFullScreen());
}

}  // namespace
