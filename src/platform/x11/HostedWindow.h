#pragma once
// A window that a screensaver daemon (or its settings program) owns, by X11 window id: the
// hosted run draws its frames into it from the frame thread, scaled with the aspect kept to
// the window's current size. It takes no input and leaves the cursor alone. The daemon may
// destroy the window at any moment: drawing then stops quietly.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/NativeWindow.h"
#include "platform/PublishedFrame.h"

namespace platform {

class XWindowTarget;

class HostedWindow final : public NativeWindow, public FramePresenter {
 public:
  explicit HostedWindow(std::uint64_t window);
  ~HostedWindow() override;

  // NativeWindow: the daemon decides the window's size, place and looks.
  FramePresenter& Presenter() override { return *this; }
  void SetCaption(const std::string&) override {}
  void SetVisible(bool) override {}
  void SetSize(int, int) override {}
  void SetBorderless(bool) override {}
  void SetBackground(std::uint32_t) override {}
  void SetCursorVisible(bool) override {}

  // FramePresenter. Brightness is always our own ramp on our own frames: the daemon fades
  // the display's ramp itself. False when the window is gone.
  bool BeginFullScreen(int width, int height) override;
  // The daemon's window is all there is to show in.
  bool CoverScreen(int /*width*/, int /*height*/) override { return false; }
  void EndFullScreen() override;
  void Present(const std::uint32_t* pixels, int width, int height, int pitch) override;
  bool GetGammaRamp(DDGAMMARAMP& ramp) override;
  bool SetGammaRamp(const DDGAMMARAMP& ramp) override;
  bool CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) override;

 private:
  std::uint64_t window_;
  std::mutex mutex_;  // the frame thread presents, the main thread begins and ends
  PublishedFrame frame_;
  std::unique_ptr<XWindowTarget> target_;
  bool showing_ = false;
};

}  // namespace platform
