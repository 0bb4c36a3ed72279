#pragma once
// The scene form on the in-memory application: the real assets, the recording display double,
// a hand-driven clock, silent sound, and a throw-away settings folder.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/fake/CallRecorder.h"
#include "platform/fake/HeadlessWindowSystem.h"
#include "platform/fake/ManualTimerService.h"
#include "platform/fake/RecordingUrlOpener.h"
#include "platform/SoftwareDisplay.h"
#include "platform/SoundPlayer.h"
#include "scene/TForm1.h"
#include "support/EngineFixture.h"
#include "support/SilentSound.h"

namespace scene_test {

struct SceneFixture : ::testing::Test {
  SceneFixture() : application({&windows, &display, &timers, &sound, &browser}) {
    display.AttachRecorder(&recorder);
    form = application.CreateForm<TForm1>();
  }
  ~SceneFixture() override { display.AttachRecorder(nullptr); }

  // The blits of the last tick whose source rectangle is `rect` ("(l,t,r,b)").
  int BlitsOf(const std::string& rect) {
    int count = 0;
    for (const std::string& call : recorder.CallsStartingWith("back.BltFast")) {
      count += call.find(rect) != std::string::npos;
    }
    return count;
  }

  bool silent = engine_test::UseSilentSound();
  engine_test::TempSettingsFolder settingsFolder;
  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ManualTimerService timers;
  platform::SoundPlayer sound;
  platform::CallRecorder recorder;
  platform::RecordingUrlOpener browser;
  Application application;
  TForm1* form = nullptr;
};

}  // namespace scene_test
