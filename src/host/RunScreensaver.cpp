/*
 * RunScreensaver builds the window system, display, timers, sound and URL opener, hands them to
 * the Application and creates the scene, then the hidden settings form. It runs the event loop
 * under an optional time limit. After the loop ends it can write the last presented frame as a
 * PNG.
 */
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "host/HostWindow.h"
#include "host/RunModes.h"
#include "platform/Application.h"
#include "platform/PngWriter.h"
#include "platform/StandardError.h"
#include "platform/UrlOpener.h"
#include "platform/Backends.h"
#include "platform/MemoryRelease.h"
#include "platform/SoftwareDisplay.h"
#include "platform/ThreadTimerService.h"
#include "scene/TForm1.h"

namespace {

// Ends the run after a while through the same path as a SIGTERM from a screensaver daemon: the
// system's request to end, handled on the main thread.
class RunTimeLimit {
 public:
  // Without --seconds no thread is started, and the destructor has nothing to join.
  RunTimeLimit(std::optional<int> seconds, platform::WindowSystem& windows, Application& application) {
    if (!seconds) return;
    thread_ = std::thread([this, limit = std::chrono::seconds(*seconds), &windows, &application] {
      std::unique_lock lock(mutex_);
      // The wait returns false only when the limit passes before done_ is set; the quit request is
      // then posted to run on the main thread.
      if (!wake_.wait_for(lock, limit, [this] { return done_; })) {
        windows.PostTask([&application] { application.ApplicationQuitRequested(); });
      }
    });
  }
  // done_ is set under the lock before the notify, so the thread cannot miss the wake-up and block
  // the join until the limit passes.
  ~RunTimeLimit() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

void DumpFrame(TForm& form, const std::string& path) {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::string error;
  // CopyLastFrame fails when no frame was presented, and then only a line is logged.
  if (!form.Handle()->Presenter().CopyLastFrame(pixels, width, height)) {
    platform::LogLine("no frame was presented, nothing dumped");
  } else if (!platform::WritePng(path, pixels, width, height, error)) {
    platform::LogLine(error);
  }
}

}  // namespace

void RunScreensaver(const DeveloperOptions& options) {
  // The scene's start frees large temporary pictures; they are not kept resident for the run.
  platform::ReturnFreedMemoryPromptly();
  const char* daemonWindow = std::getenv("XSCREENSAVER_WINDOW");
  // An unset XSCREENSAVER_WINDOW is passed as an empty string, which HostWindow treats as absent;
  // a bad value throws out of the run.
  const std::uint64_t hostWindow = HostWindow(options, daemonWindow != nullptr ? daemonWindow : "");
  const std::unique_ptr<platform::WindowSystem> windows =
      platform::CreateWindowSystem({.windowed = options.windowed, .hostWindow = hostWindow});
  platform::SoftwareDisplayDriver display;
  platform::ThreadTimerService timers;
  platform::SoundPlayer sound;
  const std::unique_ptr<platform::UrlOpener> browser = platform::CreateSystemUrlOpener();
  Application application({windows.get(), &display, &timers, &sound, browser.get()});
  application.Initialize();
  TForm1* scene = application.CreateForm<TForm1>(SceneOptions{
      .showFps = options.showFps, .weatherHost = options.weatherFeed, .forecastApi = options.forecastApi,
      .hosted = hostWindow != 0});
  // The form is made after the scene because it reports through the scene's settings notices.
  const std::unique_ptr<HiddenSettingsForm> settingsForm =
      CreateHiddenSettingsForm(hostWindow != 0, scene->Vss1->GetSettingsNotices());
  {
    // The limit is destroyed as soon as Run returns, so its thread is stopped and joined before
    // the frame is dumped.
    RunTimeLimit limit(options.seconds, *windows, application);
    application.Run();
  }
  if (!options.dumpFrame.empty()) DumpFrame(*scene, options.dumpFrame);
}
