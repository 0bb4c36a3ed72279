#pragma once
// Windows, events, message boxes and the cursor through SDL2. A window that takes the display
// shows the flipped frames full-screen on the desktop (the monitor's own mode is left alone),
// scaled with the aspect kept and black bars, drawn by the frame thread over an X connection of
// its own (SdlWindow).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "platform/PostedTasks.h"
#include "platform/WindowSystem.h"
#include "platform/posix/QuitSignals.h"
#include "platform/registry/UniqueFd.h"

namespace platform {

class SdlBlackCover;
class SdlWindow;

class SdlWindowSystem final : public WindowSystem {
 public:
  struct Options {
    bool windowed = false;  // a window of the frame's size instead of full screen
  };

  // Starts SDL's video; throws std::runtime_error when there is no display. Make it before any
  // other thread starts: the quit signals are its own from then on (QuitSignals).
  explicit SdlWindowSystem(const Options& options);
  ~SdlWindowSystem() override;

  std::unique_ptr<NativeWindow> CreateWindow(WindowEvents& events) override;
  void PumpEvents(ApplicationEvents& application, bool wait) override;
  void Wake() override;
  void PostTask(std::function<void()> task) override;
  void ShowMessageBox(const std::string& caption, const std::string& text) override;
  int ShowCursor(bool show) override;

  // Where SDL's video is not X11, frames published by the frame thread are shown when this
  // event arrives on the main thread.
  std::uint32_t FrameEventType() const { return frameEvent_; }
  void Forget(SdlWindow* window);
  // A black window over another display: its input goes to its owner's events.
  void AddCover(SdlBlackCover& cover);
  void ForgetCover(SdlBlackCover& cover);

 private:
  // Where the input of a window goes: the scene window itself, or the one a black cover
  // stands in for, with the offset that turns the cover's coordinates into the owner's.
  struct Route {
    SdlWindow* window = nullptr;
    SdlBlackCover* cover = nullptr;
    int offsetX = 0;
    int offsetY = 0;
  };

  void Dispatch(const void* event, ApplicationEvents& application);
  SdlWindow* WindowById(std::uint32_t id) const;
  Route RouteOf(std::uint32_t id) const;
  // The signal watcher's thread: sleeps until SIGTERM or SIGINT and turns each into SDL_QUIT.
  void WatchSignals();

  QuitSignals signals_;  // first: blocked before SDL or anything else starts a thread
  Options options_;
  registry::UniqueFd stopWatching_;  // an eventfd that ends the watcher
  std::thread signalWatcher_;
  std::uint32_t frameEvent_ = 0;
  std::uint32_t wakeEvent_ = 0;
  std::map<std::uint32_t, SdlWindow*> windows_;
  std::map<std::uint32_t, SdlBlackCover*> covers_;
  int cursorCount_ = 0;
  PostedTasks tasks_;
};

}  // namespace platform
