// The scene drawn from surfaces kept packed shows exactly the frames drawn from flat ones, as
// made and after the display was lost and restored.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

namespace scene_test {
namespace {

// One run of the scene on a display of its own.
struct SceneRun {
  explicit SceneRun(bool pack)
      : display(platform::SoftwareDisplayDriver::Options{.packDrawnSurfaces = pack}),
        application({&windows, &display, &timers, nullptr}) {
    SceneOptions options;
    options.forecastApi = "http://127.0.0.1:1";  // no network here
    form = application.CreateForm<TForm1>(options);
  }

  platform::FrameSnapshot Frame() const {
    return static_cast<platform::HeadlessWindow*>(form->Handle())->Headless().LastFrame();
  }

  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ManualTimerService timers;
  Application application;
  TForm1* form = nullptr;
};

// The clock follows the wall clock and the other gadgets the worker's thread: they are off, so
// that both runs draw the same thing at the same tick. The panel is drawn all the same.
void WriteGadgetsOff() {
  const std::string brand(settings::kBrandName);
  const std::string product(settings::kSSName);
  settings::SettingsValues defaults;
  settings::LoadSettings(brand, product, defaults);  // the first-run key
  for (const char* gadget : {"ShowTime", "ShowWeather", "ShowNews"}) settings::WriteRKey(brand, product, gadget, 0);
  settings::WriteAKey(brand, product, "RSS_Url", "http://127.0.0.1:1/rss");
}

TEST(PackedScene, EveryFrameEqualsTheOneDrawnFromFlatSurfaces) {
  const bool silent = engine_test::UseSilentSound();
  ASSERT_TRUE(silent);
  engine_test::TempSettingsFolder settingsFolder;
  WriteGadgetsOff();
  SceneRun flat(false);
  SceneRun packed(true);
  // The same crossing in both, and no new one during the test (it would draw random numbers).
  for (SceneRun* run : {&flat, &packed}) {
    run->form->CrossRow = 200;
    run->form->CrossPeriod = 1 << 30;
  }
  // Packing happened: the comparison below is between two different ways of keeping pixels.
  EXPECT_LT(packed.display.PixelBytes(), flat.display.PixelBytes() / 4 * 3);

  // Every frame of every sheet, the whole crossing, and the logo, which comes at tick 500.
  constexpr int kTicks = 520;
  for (int tick = 1; tick <= kTicks; ++tick) {
    if (tick == 200) {
      flat.display.LoseSurfaces();
      packed.display.LoseSurfaces();
    }
    flat.timers.Tick();
    packed.timers.Tick();
    const platform::FrameSnapshot expected = flat.Frame();
    const platform::FrameSnapshot got = packed.Frame();
    ASSERT_EQ(got.width, expected.width) << "tick " << tick;
    ASSERT_EQ(got.height, expected.height) << "tick " << tick;
    ASSERT_FALSE(expected.pixels.empty()) << "tick " << tick;
    ASSERT_TRUE(got.pixels == expected.pixels) << "tick " << tick;
  }
  EXPECT_TRUE(packed.form->Vss1->BigTick);
}

}  // namespace
}  // namespace scene_test
