#pragma once
// The window system of a run that a screensaver daemon starts in a window of its own (or on the
// root window). SDL's video is never started: the main thread sleeps in poll() until it has
// work, which is an event of the daemon's window on our X connection, a task posted by another
// thread (or a Wake), or SIGTERM/SIGINT (QuitSignals). The frame thread draws the
// frames itself (HostedWindow), so no frame wakes the main thread.
// The run ends by itself, through the same clean exit as SIGTERM, once the window is destroyed
// (its DestroyNotify, or an X error naming it) or the connection to the X server is lost.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/PostedTasks.h"
#include "platform/WindowSystem.h"
#include "platform/posix/QuitSignals.h"
#include "platform/registry/UniqueFd.h"

namespace platform {

class XConnection;

class HostedWindowSystem final : public WindowSystem {
 public:
  // Throws std::runtime_error when there is no X display. Make it before any other thread
  // starts: the quit signals are its own from then on (QuitSignals).
  explicit HostedWindowSystem(std::uint64_t window);
  ~HostedWindowSystem() override;

  // Every form of the run draws in the daemon's window.
  std::unique_ptr<NativeWindow> CreateWindow(WindowEvents& events) override;
  void PumpEvents(ApplicationEvents& application, bool wait) override;
  void Wake() override;
  void PostTask(std::function<void()> task) override;
  // Nobody can click a box away: the daemon holds the input. The application has already
  // written the text to standard error.
  void ShowMessageBox(const std::string&, const std::string&) override {}
  // The daemon's cursor is left alone; only the count is kept.
  int ShowCursor(bool show) override { return cursorCount_ += show ? 1 : -1; }

 private:
  // The window was destroyed, or the connection to the X server lost.
  bool WindowEnded() const;
  // Something to handle now, without waiting.
  bool WorkWaiting();
  // Sleeps until the X connection, the wake-up counter or the signals have something.
  void WaitForWork();
  void HandleSignals(ApplicationEvents& application);
  void HandleWindowEvents(ApplicationEvents& application);
  void RunTasks();

  std::uint64_t window_;
  std::unique_ptr<XConnection> x_;
  QuitSignals signals_;
  registry::UniqueFd wakeUp_;  // an eventfd: Wake and PostTask count it up
  bool windowGone_ = false;
  bool endAsked_ = false;  // the window's end has been told to the application
  int cursorCount_ = 0;
  PostedTasks tasks_;
};

}  // namespace platform
