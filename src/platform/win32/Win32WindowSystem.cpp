/*
 * Builds the Windows window system around one message queue that every window shares. PumpEvents
 * runs that queue with this object receiving the desktop events. Tasks posted from any thread wake
 * the queue and then run on the main thread in Woken.
 */
#include "platform/win32/Win32WindowSystem.h"

#include <stdexcept>

#include "platform/Backends.h"
#include "platform/win32/Win32Window.h"
#include "platform/win32/WideText.h"

namespace platform {

Win32WindowSystem::Win32WindowSystem(bool windowed) : windowed_(windowed) {}

std::unique_ptr<NativeWindow> Win32WindowSystem::CreateWindow(WindowEvents& events) {
  return std::make_unique<Win32Window>(queue_, events, windowed_);
}

void Win32WindowSystem::PumpEvents(ApplicationEvents& application, bool wait) {
  // Stored before pumping, so the DesktopEvents callbacks that run inside Pump reach this call's
  // receiver.
  application_ = &application;
  queue_.Pump(*this, wait);
}

void Win32WindowSystem::Wake() { queue_.Wake(); }

void Win32WindowSystem::PostTask(std::function<void()> task) {
  // Wakes the queue only when Post reports true.
  if (tasks_.Post(std::move(task))) Wake();
}

void Win32WindowSystem::Woken() {
  // Runs the queued tasks, passing Wake to RunAll as its callback.
  tasks_.RunAll([this] { Wake(); });
}

void Win32WindowSystem::ShowMessageBox(const std::string& caption, const std::string& text) {
  win32::ShowDesktopMessageBox(win32::Widen(caption), win32::Widen(text));
}

int Win32WindowSystem::ShowCursor(bool show) { return win32::ChangeCursorCount(show); }

std::unique_ptr<WindowSystem> CreateWindowSystem(const WindowSystemOptions& options) {
  // A run inside another program's window is refused with an exception.
  if (options.hostWindow != 0) {
    throw std::runtime_error("a run in another program's window is for X11 screensaver daemons; "
                             "Windows runs the screensaver with /s");
  }
  return std::make_unique<Win32WindowSystem>(options.windowed);
}

// Windows has no root window that a screensaver daemon's run would draw in.
std::uint64_t RootWindowId() { return 0; }

}  // namespace platform
