#pragma once
// A window that a screensaver daemon (or its settings program) owns, by X11 window id: the
// hosted run draws its frames into it through a connection of its own, scaled with the
// aspect kept to the window's current size. It takes no input and leaves the cursor alone.
// The daemon may destroy the window at any moment: drawing then stops quietly.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/FrameScaler.h"
#include "platform/NativeWindow.h"
#include "platform/PublishedFrame.h"
#include "platform/WindowSystem.h"

namespace platform {

class SdlWindowSystem;
class XConnection;

class HostedWindow final : public NativeWindow, public FramePresenter {
 public:
  // Throws std::runtime_error when the X display cannot be opened.
  HostedWindow(SdlWindowSystem& system, WindowEvents& events, std::uint64_t window);
  ~HostedWindow() override;

  WindowEvents& Events() { return events_; }

  // NativeWindow: the daemon decides the window's size, place and looks.
  FramePresenter& Presenter() override { return *this; }
  void SetCaption(const std::string&) override {}
  void SetVisible(bool) override {}
  void SetSize(int, int) override {}
  void SetBorderless(bool) override {}
  void SetBackground(std::uint32_t) override {}
  void SetCursorVisible(bool) override {}

  // FramePresenter. Brightness is always our own ramp on our own frames: the daemon fades
  // the display's ramp itself.
  bool BeginFullScreen(int width, int height) override;
  // The daemon's window is all there is to show in.
  bool CoverScreen(int /*width*/, int /*height*/) override { return false; }
  void EndFullScreen() override;
  void Present(const std::uint32_t* pixels, int width, int height, int pitch) override;
  bool GetGammaRamp(DDGAMMARAMP& ramp) override;
  bool SetGammaRamp(const DDGAMMARAMP& ramp) override;
  bool CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) override;

  // Main thread: draws the last published frame into the window.
  void ShowFrame();

 private:
  SdlWindowSystem& system_;
  WindowEvents& events_;
  std::uint64_t window_;
  std::unique_ptr<XConnection> x_;

  std::mutex frameMutex_;  // guards the published frame and the ramp
  PublishedFrame frame_;
  std::atomic<bool> framePending_{false};
  std::atomic<bool> showing_{false};

  // Main thread only.
  FrameScaler scaler_;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  std::vector<std::uint32_t> image_;  // window-sized, 0x00RRGGBB
};

}  // namespace platform
