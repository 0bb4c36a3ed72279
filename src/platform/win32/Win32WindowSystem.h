#pragma once
// Windows, the message loop, message boxes and the cursor on the Windows desktop. Tasks from
// other threads and flipped frames reach the main thread as window messages.
#include <functional>

#include "platform/PostedTasks.h"
#include "platform/WindowSystem.h"
#include "platform/win32/DesktopWindow.h"
#include "platform/win32/MessageQueue.h"

namespace platform {

class Win32WindowSystem final : public WindowSystem, private win32::DesktopEvents {
 public:
  // `windowed`: windows of the frame's size instead of the full screen.
  explicit Win32WindowSystem(bool windowed);

  std::unique_ptr<NativeWindow> CreateWindow(WindowEvents& events) override;
  void PumpEvents(ApplicationEvents& application, bool wait) override;
  void Wake() override;
  void PostTask(std::function<void()> task) override;
  void ShowMessageBox(const std::string& caption, const std::string& text) override;
  int ShowCursor(bool show) override;

 private:
  // DesktopEvents, on the main thread during PumpEvents.
  void Activated() override { application_->ApplicationActivated(); }
  void Deactivated() override { application_->ApplicationDeactivated(); }
  void QuitRequested() override { application_->ApplicationQuitRequested(); }
  void Woken() override;

  bool windowed_;
  win32::FineTimerResolution timerResolution_;
  win32::MessageQueue queue_;
  ApplicationEvents* application_ = nullptr;
  PostedTasks tasks_;
};

}  // namespace platform
