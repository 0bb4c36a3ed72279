// Opening, closing, clearing, flipping and restoring the display, against the recording double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "platform/DeviceContext.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the owner window's text, so that the recorded SetCooperativeLevel argument can be matched
// per form.
std::string Window(TForm* form) { return platform::WindowText(form->Handle()); }

// Opening records exactly these eight calls in this order. The steps are: create the driver, set
// the cooperative level, set the 1024x768x32 mode, create the primary with one back buffer, fetch
// the attached back surface, clear it, check for loss, and flip. That is why a presented frame
// count of 1 is expected right after opening.
TEST_F(EngineFixture, OpeningMakesTheCallsInOrderWithTheirParameters) {
  OpenScene();
  EXPECT_THAT(recorder.Calls(),
              ElementsAre("driver.DirectDrawCreate(null)",
                          "ddraw.SetCooperativeLevel(" + Window(form) + ",17)",
                          "ddraw.SetDisplayMode(1024,768,32)",
                          "ddraw.CreateSurface(size=108,flags=33,backbuffers=1,caps=0x218)",
                          "primary.GetAttachedSurface(caps=0x4)",
                          "back.Blt(null,null,null,0x1000400,100,0)", "primary.IsLost()",
                          "primary.Flip(null,0)"));
  EXPECT_TRUE(engine->Enabled());
  EXPECT_NE(engine->FDD, nullptr);
  EXPECT_NE(engine->FDDPRIM, nullptr);
  EXPECT_NE(engine->FDDBACK, nullptr);
  EXPECT_EQ(engine->GetErrorResult(), "");
  EXPECT_TRUE(Presenter().InFullScreen());
  EXPECT_EQ(Presenter().FramesPresented(), 1u);
  // The owner goes borderless and black, the engine panel black and hidden.
  auto* window = static_cast<platform::HeadlessWindow*>(form->Handle());
  EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsNone);
  EXPECT_TRUE(window->Borderless());
  EXPECT_EQ(form->Color(), 0x000000u);
  EXPECT_EQ(engine->Color(), 0x000000u);
  EXPECT_FALSE(engine->Visible());
  EXPECT_EQ(engine->Width(), 1024);
  EXPECT_EQ(engine->Height(), 768);
}

// One opening step to fail, the error text it must leave behind, and the Release calls expected in
// their order.
struct FailureRow {
  const char* call;
  const char* text;
  std::vector<std::string> releases;  // what the release after the error gives back
};

class OpeningFailure : public EngineFixture, public ::testing::WithParamInterface<FailureRow> {};

// For each failing step, the engine stores the error text, releases what it had already created,
// and only then fires OnError once, with itself as sender. It stays Enabled with null surfaces.
// Afterwards the timer still starts and ticks still count (3 here), but ticks, flips, clears and
// SetRGB make no display calls.
TEST_P(OpeningFailure, StoresItsTextReleasesAndFiresOnErrorAfterwards) {
  const FailureRow& row = GetParam();
  recorder.FailCall(row.call, DDERR_GENERIC);
  int errors = 0;
  engine->OnError = [&](TComponent& sender) {
    ++errors;
    EXPECT_EQ(&sender, engine);
    EXPECT_EQ(engine->GetErrorResult(), row.text);
    // The release happened before the event.
    EXPECT_EQ(engine->FDD, nullptr);
    EXPECT_EQ(engine->FDDPRIM, nullptr);
  };
  OpenScene();
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(engine->GetErrorResult(), row.text);
  std::vector<std::string> releases;
  for (const std::string& call : recorder.Calls()) {
    if (call.find(".Release()") != std::string::npos) releases.push_back(call);
  }
  EXPECT_EQ(releases, row.releases);
  EXPECT_TRUE(engine->Enabled());
  EXPECT_EQ(engine->FDD, nullptr);
  EXPECT_EQ(engine->FDDPRIM, nullptr);
  EXPECT_EQ(engine->FDDBACK, nullptr);
  EXPECT_EQ(display.LiveSurfaces(), 0);
  EXPECT_FALSE(Presenter().InFullScreen());

  // The engine stays enabled without surfaces: later ticks leave them alone.
  recorder.Clear();
  engine->SetTimerEnabled(true);
  EXPECT_TRUE(engine->GetTimerEnabled());
  for (int i = 0; i < 3; ++i) timers.Tick();
  engine->FlipSurfaces();
  engine->ClearAllSurface();
  engine->SetRGB(128);
  EXPECT_THAT(recorder.Calls(), IsEmpty());
  EXPECT_EQ(engine->FTickCount, 3);
}

// Releases run newest first and cover only what exists. A failed DirectDrawCreate releases
// nothing. The next three steps release only ddraw. A failed back-surface fetch releases the
// primary, then ddraw. The failed call's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, OpeningFailure,
    ::testing::Values(
        FailureRow{"DirectDrawCreate", "Error DirectDrawCreate", {}},
        FailureRow{"SetCooperativeLevel", "Error SetCooperativeLevel", {"ddraw.Release()"}},
        FailureRow{"SetDisplayMode", "Error SetDisplayMode", {"ddraw.Release()"}},
        FailureRow{"CreateSurface", "Error CreatePrimarySurface", {"ddraw.Release()"}},
        FailureRow{"GetAttachedSurface", "Error CreateBackSurface",
                   {"primary.Release()", "ddraw.Release()"}}),
    [](const auto& info) { return std::string(info.param.call); });

// The first opening loads Brightness as 256. The key is then set to 100, but the second
// SetEnabled(true) neither creates the driver again nor reloads, so GetRGB stays 256.
TEST_F(EngineFixture, EnablingTwiceOpensAndLoadsOnce) {
  OpenScene();
  EXPECT_EQ(engine->GetRGB(), 256);
  // A changed file is not read again by a second enabling.
  ASSERT_TRUE(engine->WriteRKey("Brightness", 100));
  engine->SetEnabled(true);
  EXPECT_EQ(recorder.CallsStartingWith("driver.DirectDrawCreate").size(), 1u);
  EXPECT_EQ(engine->GetRGB(), 256);
}

// Disabling an engine that never opened records no calls at all.
TEST_F(EngineFixture, DisablingWhenDisabledDoesNothing) {
  engine->SetEnabled(false);
  EXPECT_THAT(recorder.Calls(), IsEmpty());
}

// Without SetFormHandle, the form passed to SetParentForm is not used for the display; the owner
// form gets the cooperative level.
TEST_F(EngineFixture, WithoutDefineFormHandleTheOwnerFormTakesTheDisplay) {
  TestForm* other = application.CreateForm<TestForm>();
  engine->SetParentForm(other);
  OpenScene();
  EXPECT_EQ(engine->DDForm(), form);
  EXPECT_EQ(recorder.CallsStartingWith("ddraw.SetCooperativeLevel")[0],
            "ddraw.SetCooperativeLevel(" + Window(form) + ",17)");
}

// With SetFormHandle(true), the parent form given to the engine becomes DDForm and gets the
// cooperative level.
TEST_F(EngineFixture, WithDefineFormHandleTheChosenFormTakesTheDisplay) {
  TestForm* other = application.CreateForm<TestForm>();
  engine->SetFormHandle(true);
  engine->SetParentForm(other);
  OpenScene();
  EXPECT_EQ(engine->DDForm(), other);
  EXPECT_EQ(recorder.CallsStartingWith("ddraw.SetCooperativeLevel")[0],
            "ddraw.SetCooperativeLevel(" + Window(other) + ",17)");
}

// Six fake sprites with varied class names. The later tests show that only exact class names
// match, compared without regard to case: TVIM, tvim, TVMV and tVmV are reached. TVGC and TVIMX
// are never reached, and sprites are visited in creation order.
struct SpritesFixture : EngineFixture {
  SpritesFixture() {
    for (const auto& [name, className] : std::vector<std::pair<std::string, std::string>>{
             {"image", "TVIM"}, {"lowercase", "tvim"}, {"movie", "TVMV"}, {"clock", "TVGC"},
             {"longer", "TVIMX"}, {"mixed", "tVmV"}}) {
      auto* sprite = MakeComponent<FakeSprite>(form, className, log);
      sprite->Name = name;
    }
  }
  // The sprites write to the log until the display closes, so it closes before the log goes.
  ~SpritesFixture() override { engine->SetEnabled(false); }
  std::vector<std::string> log;
};

// Closing kills the running timer and reads it as disabled. It then calls CloseDXImage on the
// TVIM-named sprites and CloseDXMovie on the TVMV-named ones, and releases back, primary and ddraw
// in that order, leaving no live surface and leaving full screen.
TEST_F(SpritesFixture, ClosingStopsTheClockReachesSpritesByWholeClassNameThenReleasesInOrder) {
  OpenScene();
  engine->SetTimerEnabled(true);
  ASSERT_EQ(timers.Running(), 1);
  recorder.Clear();
  engine->SetEnabled(false);
  EXPECT_EQ(timers.Running(), 0);
  EXPECT_FALSE(engine->GetTimerEnabled());
  EXPECT_THAT(log, ElementsAre("image.CloseDXImage", "lowercase.CloseDXImage", "movie.CloseDXMovie",
                               "mixed.CloseDXMovie"));
  EXPECT_THAT(recorder.Calls(), ElementsAre("back.Release()", "primary.Release()", "ddraw.Release()"));
  EXPECT_EQ(engine->FDD, nullptr);
  EXPECT_EQ(engine->FDDPRIM, nullptr);
  EXPECT_EQ(engine->FDDBACK, nullptr);
  EXPECT_EQ(display.LiveSurfaces(), 0);
  EXPECT_FALSE(Presenter().InFullScreen());
}

// A restore with nothing lost touches no sprite. After a loss, only the primary is checked and
// restored. The sprites then get RestoreSurface (image class) or RestoreSurfaces (movie class),
// and the attached back surface is no longer lost.
TEST_F(SpritesFixture, RestoringALostDisplayRestoresThePrimaryAndTheSpritesByClassName) {
  OpenScene();
  engine->IsLostRestore();
  EXPECT_THAT(log, IsEmpty());
  display.LoseSurfaces();
  recorder.Clear();
  engine->IsLostRestore();
  EXPECT_THAT(recorder.Calls(), ElementsAre("primary.IsLost()", "primary.Restore()"));
  EXPECT_THAT(log, ElementsAre("image.RestoreSurface", "lowercase.RestoreSurface",
                               "movie.RestoreSurfaces", "mixed.RestoreSurfaces"));
  EXPECT_EQ(engine->FDDBACK->IsLost(), DD_OK);
}

// When the primary refuses Restore, no sprite is restored. The loss is still present on the next
// call, which then restores all four sprites.
TEST_F(SpritesFixture, ARefusedRestoreTriesAgainNextTime) {
  OpenScene();
  display.LoseSurfaces();
  recorder.FailCall("primary.Restore", DDERR_GENERIC);
  engine->IsLostRestore();
  EXPECT_THAT(log, IsEmpty());
  engine->IsLostRestore();
  EXPECT_EQ(log.size(), 4u);
}

// Three DDERR_WASSTILLDRAWING results are retried at once, so Flip is called 4 times. The
// presented count goes from 1 after opening to 2.
TEST_F(EngineFixture, AFlipStillDrawingIsRepeatedAtOnce) {
  OpenScene();
  recorder.Clear();
  recorder.FailCall("primary.Flip", DDERR_WASSTILLDRAWING, 3);
  engine->FlipSurfaces();
  EXPECT_EQ(recorder.CallsStartingWith("primary.Flip").size(), 4u);
  EXPECT_EQ(Presenter().FramesPresented(), 2u);
}

// A flip failing with DDERR_SURFACELOST presents nothing and is followed by one more IsLost check.
// The next tick restores, redraws the red pixel at (5, 5) and presents it, with its neighbour
// still black from the clear.
TEST_F(EngineFixture, AFlipThatFindsTheSurfacesLostDropsTheFrameAndTheNextTickDraws) {
  OpenScene();
  engine->SetTimerEnabled(true);
  engine->OnTimer = [&](TComponent&) {
    HDC dc = nullptr;
    ASSERT_EQ(engine->FDDBACK->GetDC(&dc), DD_OK);
    SetPixel(dc, 5, 5, RGB(255, 0, 0));
    engine->FDDBACK->ReleaseDC(dc);
  };
  const auto before = Presenter().FramesPresented();
  recorder.Clear();
  recorder.FailCall("primary.Flip", DDERR_SURFACELOST);
  timers.Tick();
  EXPECT_EQ(Presenter().FramesPresented(), before);
  // After the failed flip the engine looked at the surfaces again.
  const auto calls = recorder.Calls();
  EXPECT_EQ(calls.back(), "primary.IsLost()");
  timers.Tick();
  EXPECT_EQ(Presenter().FramesPresented(), before + 1);
  EXPECT_EQ(PresentedPixel(5, 5), 0xFF0000u);
  EXPECT_EQ(PresentedPixel(6, 5), 0x000000u);
}

// OnTimer runs after the loss check and the black clear of the back surface. The loss check is
// repeated before the flip, which comes last.
TEST_F(EngineFixture, ATickRestoresClearsDrawsAndFlipsInThatOrder) {
  OpenScene();
  engine->SetTimerEnabled(true);
  std::vector<std::string> seen;
  engine->OnTimer = [&](TComponent& sender) {
    EXPECT_EQ(&sender, engine);
    seen = recorder.Calls();
  };
  recorder.Clear();
  timers.Tick();
  EXPECT_THAT(seen, ElementsAre("primary.IsLost()", "back.Blt(null,null,null,0x1000400,100,0)"));
  EXPECT_THAT(recorder.Calls(), ElementsAre("primary.IsLost()", "back.Blt(null,null,null,0x1000400,100,0)",
                                            "primary.IsLost()", "primary.Flip(null,0)"));
}

// ClearAllSurface blanks the primary first and then the back surface with the same fill call.
TEST_F(EngineFixture, ClearAllFillsBothSurfacesBlack) {
  OpenScene();
  recorder.Clear();
  engine->ClearAllSurface();
  EXPECT_THAT(recorder.Calls(), ElementsAre("primary.Blt(null,null,null,0x1000400,100,0)",
                                            "back.Blt(null,null,null,0x1000400,100,0)"));
}

// Deactivation clears FActive and kills the timer, so a tick already queued does nothing and
// counts nothing. Activation starts the timer again, and the first tick restores the primary lost
// in between and counts as 1.
TEST_F(EngineFixture, LosingTheFocusPausesAndRegainingItResumes) {
  OpenScene();
  engine->SetTimerEnabled(true);
  application.ApplicationDeactivated();
  EXPECT_FALSE(engine->FActive);
  EXPECT_EQ(timers.Running(), 0);
  EXPECT_FALSE(engine->GetTimerEnabled());
  recorder.Clear();
  engine->TimerTick();  // a tick that still arrives does nothing
  EXPECT_THAT(recorder.Calls(), IsEmpty());
  EXPECT_EQ(engine->FTickCount, 0);
  display.LoseSurfaces();
  application.ApplicationActivated();
  EXPECT_TRUE(engine->FActive);
  EXPECT_EQ(timers.Running(), 1);
  timers.Tick();
  EXPECT_EQ(recorder.CallsStartingWith("primary.Restore").size(), 1u);
  EXPECT_EQ(engine->FTickCount, 1);
}

// FullExit hides the owner, makes it sizeable at 20x20, and terminates the application.
TEST_F(EngineFixture, FullExitHidesReshapesAndClosesTheOwner) {
  form->Show();
  engine->FullExit();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsSizeable);
  EXPECT_EQ(form->Width(), 20);
  EXPECT_EQ(form->Height(), 20);
  EXPECT_TRUE(application.Terminated());
}

// Monitor and enumerated device counts, whether enumeration works, the expected create call, the
// error text, and whether a back surface exists afterwards.
struct MonitorCase {
  int monitors;
  int devices;
  bool enumeration;
  std::string create;  // the DirectDrawCreate call, empty if none
  std::string error;
  bool open;
};

// Each row needs its own fixture configuration, so the EngineFixture is built inside the test body
// instead of by TEST_F.
class DualMonitor : public ::testing::TestWithParam<MonitorCase> {};

TEST_P(DualMonitor, ChoosesTheDeviceAndReports) {
  const MonitorCase& row = GetParam();
  struct Fixture : EngineFixture {
    explicit Fixture(const MonitorCase& row)
        : EngineFixture({.monitors = row.monitors, .enumeratedDevices = row.devices,
                         .enumerationAvailable = row.enumeration}) {}
    // gtest's Test declares TestBody pure virtual, so an empty override is needed to construct the
    // fixture directly.
    void TestBody() override {}
  } fixture(row);
  fixture.engine->SetDualMonitor(true);
  fixture.OpenScene();
  const auto creates = fixture.recorder.CallsStartingWith("driver.DirectDrawCreate");
  if (row.create.empty()) {
    EXPECT_THAT(creates, IsEmpty());
  } else {
    EXPECT_THAT(creates, ElementsAre(row.create));
  }
  EXPECT_EQ(fixture.engine->GetErrorResult(), row.error);
  EXPECT_EQ(fixture.engine->FDDBACK != nullptr, row.open);
}

// The rows cover four outcomes. One monitor gives an error without any create call. Two monitors
// with two devices use the default device. Three or four devices open device2. Without
// enumeration, the default device is opened and the enumeration error is still stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DualMonitor,
    ::testing::Values(
        MonitorCase{1, 3, true, "", "This program work only in dual monitor system!", false},
        MonitorCase{2, 2, true, "driver.DirectDrawCreate(null)", "", true},
        MonitorCase{2, 3, true, "driver.DirectDrawCreate(device2)", "", true},
        MonitorCase{2, 4, true, "driver.DirectDrawCreate(device2)", "", true},
        MonitorCase{2, 3, false, "driver.DirectDrawCreate(null)", "ERROR EnumerateScreens", true}),
    [](const auto& info) {
      // Names each row by its counts and marks rows where enumeration is unavailable.
      const MonitorCase& row = info.param;
      return "Monitors" + std::to_string(row.monitors) + "Devices" + std::to_string(row.devices) +
             (row.enumeration ? "" : "NoEnumeration");
    });

// With two monitors and three devices the secondary device is chosen; when creating it fails, the
// secondary-specific text is stored and FDD stays null.
TEST_F(EngineFixture, ASecondaryMonitorThatCannotBeOpenedIsReportedWithRelease) {
  struct Fixture : EngineFixture {
    Fixture() : EngineFixture({.monitors = 2, .enumeratedDevices = 3}) {}
    void TestBody() override {}
  } fixture;
  fixture.recorder.FailCall("DirectDrawCreate", DDERR_GENERIC);
  fixture.engine->SetDualMonitor(true);
  fixture.OpenScene();
  EXPECT_EQ(fixture.engine->GetErrorResult(), "Error DirectDrawCreate on secondary monitor");
  EXPECT_EQ(fixture.engine->FDD, nullptr);
}

}  // namespace
}  // namespace engine_test
