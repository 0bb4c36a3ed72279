#pragma once
// The windowing backend of the application object: windows for forms, the event queue, message
// boxes and the mouse cursor. SDL2 on a desktop; an in-memory one for tests.
#include <functional>
#include <memory>
#include <string>

#include "platform/NativeWindow.h"

namespace platform {

// Virtual-key codes the forms see.
constexpr unsigned VK_BACK = 8;
constexpr unsigned VK_TAB = 9;
constexpr unsigned VK_RETURN = 13;
constexpr unsigned VK_ESCAPE = 27;
constexpr unsigned VK_SPACE = 32;
constexpr unsigned VK_F1 = 112;
constexpr unsigned VK_F2 = 113;
constexpr unsigned VK_F3 = 114;

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void WindowKeyDown(unsigned virtualKey) = 0;
  virtual void WindowKeyPress(char character) = 0;
  virtual void WindowMouseMove(int x, int y) = 0;
  virtual void WindowCloseRequest() = 0;
};

class ApplicationEvents {
 public:
  virtual ~ApplicationEvents() = default;
  virtual void ApplicationActivated() = 0;
  virtual void ApplicationDeactivated() = 0;
  // The system asks the program to end (SIGTERM, SIGINT).
  virtual void ApplicationQuitRequested() = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  virtual std::unique_ptr<NativeWindow> CreateWindow(WindowEvents& events) = 0;
  // Handles every pending event; with `wait`, first blocks until there is one (or Wake).
  virtual void PumpEvents(ApplicationEvents& application, bool wait) = 0;
  // Thread-safe: makes a waiting PumpEvents return.
  virtual void Wake() = 0;
  // Thread-safe: runs `task` on the main thread during a later PumpEvents.
  virtual void PostTask(std::function<void()> task) = 0;
  // A modal message box with one OK button; returns when it is closed.
  virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;
  // The system's cursor display count, as ShowCursor keeps it; returns the new count.
  virtual int ShowCursor(bool show) = 0;
};

}  // namespace platform
