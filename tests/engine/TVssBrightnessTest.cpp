// Brightness through the gamma ramp, and the master volume.
#include <gtest/gtest.h>

#include "platform/DeviceContext.h"
#include "platform/SoundPlayer.h"
#include "support/EngineFixture.h"
#include "support/SilentSound.h"

namespace engine_test {
namespace {

// The presenter's ramp is read into a zeroed ramp.
DDGAMMARAMP CurrentRamp(platform::HeadlessPresenter& presenter) {
  DDGAMMARAMP ramp{};
  presenter.GetGammaRamp(ramp);
  return ramp;
}

TEST_F(EngineFixture, RampEntriesAreTheIndexTimesTheStepHeldAtFullAbove16Bits) {
  OpenScene();
  const struct {
    int brightness;
    std::uint16_t at1, at128, at255;
  } cases[] = {{256, 256, 32768, 65280}, {200, 200, 25600, 51000}, {128, 128, 16384, 32640},
               {0, 0, 0, 0}, {300, 300, 38400, 65535}};
  for (const auto& row : cases) {
    engine->SetRGB(row.brightness);
    EXPECT_EQ(engine->GetRGB(), row.brightness);
    const DDGAMMARAMP ramp = CurrentRamp(Presenter());
    for (const auto* channel : {ramp.red, ramp.green, ramp.blue}) {
      EXPECT_EQ(channel[0], 0);
      EXPECT_EQ(channel[1], row.at1) << row.brightness;
      EXPECT_EQ(channel[128], row.at128) << row.brightness;
      EXPECT_EQ(channel[255], row.at255) << row.brightness;
    }
    EXPECT_FALSE(engine->FGammaEnabled);  // released after a ramp was set
  }
  // Each channel gets its own level: green 255 × 128 = 32640, blue all zero; GetRGB still reports
  // 300 from the last SetRGB.
  engine->SetLinearRGB(256, 128, 0);
  const DDGAMMARAMP ramp = CurrentRamp(Presenter());
  EXPECT_EQ(ramp.red[255], 65280);
  EXPECT_EQ(ramp.green[255], 32640);
  EXPECT_EQ(ramp.blue[255], 0);
  EXPECT_EQ(engine->GetRGB(), 300);  // the per-channel ramp stores nothing
}

TEST_F(EngineFixture, TheRampDimsWhatIsShown) {
  OpenScene();
  engine->SetTimerEnabled(true);
  // Each tick fills the back buffer with white, so the presented pixel shows only the ramp's
  // effect.
  engine->OnTimer = [&](TComponent&) {
    DDBLTFX fill{kBltFxSize, 0xFFFFFF};
    engine->FDDBACK->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill);
  };
  engine->SetRGB(200);
  timers.Tick();
  EXPECT_EQ(PresentedPixel(10, 10), 0xC7C7C7u);  // 255 x 200 / 256 = 199
  engine->SetRGB(0);
  timers.Tick();
  EXPECT_EQ(PresentedPixel(10, 10), 0u);
  // Giving the display back gives the user's ramp back.
  engine->SetEnabled(false);
  // After the display is disabled, entry 255 is back at 65535, the ramp from before.
  EXPECT_EQ(CurrentRamp(Presenter()).red[255], 65535);
}

TEST_F(EngineFixture, TheStoredBrightnessIsAppliedWhenTheDisplayOpensAndTheNeutralOneIsNot) {
  // Stored brightness 256 makes no gamma call when the display opens; 200 makes exactly one
  // SetGammaRamp, giving 255 × 200 = 51000.
  engine->SetRegistry();  // first run: the defaults
  ASSERT_TRUE(engine->WriteRKey("Brightness", 256));
  OpenScene();
  EXPECT_TRUE(recorder.CallsStartingWith("gamma.").empty());
  engine->SetEnabled(false);
  ASSERT_TRUE(engine->WriteRKey("Brightness", 200));
  recorder.Clear();
  OpenScene();
  EXPECT_EQ(recorder.CallsStartingWith("gamma.SetGammaRamp").size(), 1u);
  EXPECT_EQ(CurrentRamp(Presenter()).red[255], 51000);
}

TEST_F(EngineFixture, RampFailuresAreReportedAndCloseTheDisplay) {
  const struct {
    const char* call;
    const char* text;
  } cases[] = {{"gamma.GetGammaRamp", "Cannot GetGammaRamp"}, {"gamma.SetGammaRamp", "Cannot SetGammaRamp"}};
  for (const auto& row : cases) {
    OpenScene();
    // Either ramp call failing sets the error text, fires OnError once, and leaves FDD null; the
    // display is disabled before the next case opens it again.
    recorder.FailCall(row.call, DDERR_GENERIC);
    int errors = 0;
    engine->OnError = [&](TComponent&) { ++errors; };
    engine->SetRGB(100);
    EXPECT_EQ(engine->GetErrorResult(), row.text);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(engine->FDD, nullptr);
    engine->OnError = nullptr;
    engine->SetEnabled(false);
  }
}

TEST_F(EngineFixture, ALostPrimaryIsReportedAndTheRampLeftAlone) {
  OpenScene();
  // With the primary surface lost, SetRGB reports the loss but keeps 256 and the display, and the
  // ramp is not touched.
  display.LoseSurfaces();
  engine->SetRGB(100);
  EXPECT_EQ(engine->GetErrorResult(), "Lost surface");
  EXPECT_EQ(engine->GetRGB(), 256);
  EXPECT_NE(engine->FDD, nullptr);  // reported without closing
  EXPECT_EQ(CurrentRamp(Presenter()).red[255], 65535);
}

TEST(EngineWithoutGamma, SettingBrightnessChangesNeitherTheScreenNorTheValue) {
  struct Fixture : EngineFixture {
    Fixture() : EngineFixture({.gammaSupported = false}) {}
    // The test builds the fixture by hand to pass options, and gtest's Test requires a TestBody.
    void TestBody() override {}
  } fixture;
  fixture.OpenScene();
  fixture.engine->SetRGB(100);
  EXPECT_EQ(fixture.engine->GetRGB(), 256);
  EXPECT_EQ(fixture.engine->GetErrorResult(), "");
  EXPECT_TRUE(fixture.recorder.CallsStartingWith("gamma.").empty());
}

TEST(MasterVolume, TheLevelScalesToTheMixersRangeAndNoDeviceFailsQuietly) {
  // The device must be chosen before the fixtures are built.
  ChooseSoundDevice(true);
  struct Fixture : EngineFixture {
    Fixture() : EngineFixture({}, &sound) {}
    void TestBody() override {}
    platform::SoundPlayer sound;
  };
  const struct {
    unsigned level;
    std::uint32_t volume;
  } cases[] = {{256, 65535}, {200, 51199}, {128, 32767}, {0, 0}};
  for (const auto& row : cases) {
    Fixture fixture;
    EXPECT_TRUE(fixture.engine->SetMasterMixVolume(row.level));
    EXPECT_EQ(fixture.sound.MasterVolume(), row.volume);
  }
  // With no device, SetMasterMixVolume returns false, yet the display still opens.
  ChooseSoundDevice(false);
  Fixture silent;
  EXPECT_FALSE(silent.engine->SetMasterMixVolume(200));
  silent.OpenScene();  // the display opens all the same
  EXPECT_NE(silent.engine->FDDBACK, nullptr);
}

}  // namespace
}  // namespace engine_test
