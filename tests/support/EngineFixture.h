#pragma once
// An engine on an in-memory application: the software display with the recording test double,
// a hand-driven timer, and a throw-away settings folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSprite.h"
#include "engine/TVss.h"
#include "platform/Application.h"
#include "platform/fake/CallRecorder.h"
#include "platform/fake/HeadlessWindowSystem.h"
#include "platform/fake/ManualTimerService.h"
#include "platform/SoftwareDisplay.h"
#include "support/TempSettingsFolder.h"

namespace engine_test {

class TestForm : public TForm {
 public:
  explicit TestForm(Application& application) : TForm(application) {}
  std::string ClassName() const override { return "TTestForm"; }
};

// A component that answers the engine's passes and logs what it was asked, under a class name
// of the test's choosing.
class FakeSprite : public TComponent, public EngineSprite {
 public:
  FakeSprite(TComponent* owner, std::string className, std::vector<std::string>& log)
      : TComponent(owner), className_(std::move(className)), log_(log) {}
  std::string ClassName() const override { return className_; }
  void CloseDXImage() override { log_.push_back(Name + ".CloseDXImage"); }
  void RestoreSurface() override { log_.push_back(Name + ".RestoreSurface"); }
  void CloseDXMovie() override { log_.push_back(Name + ".CloseDXMovie"); }
  void RestoreSurfaces() override { log_.push_back(Name + ".RestoreSurfaces"); }

 private:
  std::string className_;
  std::vector<std::string>& log_;
};

struct EngineFixture : ::testing::Test {
  explicit EngineFixture(platform::SoftwareDisplayDriver::Options options = {},
                         platform::SoundPlayer* sound = nullptr)
      : display(options),
        application({&windows, &display, &timers, sound}) {
    display.AttachRecorder(&recorder);
    timers.SetTime(1'000'000);
    form = application.CreateForm<TestForm>();
    engine = MakeComponent<TVss>(form);
    engine->SetBrandName("Velmora Software");
    engine->SetSSName("Lagoonia Screensaver");
  }
  ~EngineFixture() override {
    engine->SetEnabled(false);
    display.AttachRecorder(nullptr);
  }

  // Opens the scene's display: 1024 x 768 x 32, timer clock of 40 ms.
  void OpenScene() {
    engine->SetUseIdle(false);
    engine->SetWidthScreen(1024);
    engine->SetHeightScreen(768);
    engine->SetColorDepth(32);
    engine->SetInterval(40);
    engine->SetEnabled(true);
  }

  platform::HeadlessPresenter& Presenter() {
    return static_cast<platform::HeadlessWindow*>(form->Handle())->Headless();
  }

  std::uint32_t PresentedPixel(int x, int y) {
    const platform::FrameSnapshot frame = Presenter().LastFrame();
    return frame.pixels.at(static_cast<std::size_t>(y) * frame.width + x);
  }

  TempSettingsFolder settingsFolder;
  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ManualTimerService timers;
  platform::CallRecorder recorder;
  Application application;
  TestForm* form = nullptr;
  TVss* engine = nullptr;
};

}  // namespace engine_test
