#pragma once
// A form's window on the Windows desktop, and the presenter of the frames it shows once it has
// taken the display: the window covers the primary monitor (the monitor's own mode is left
// alone), and each flipped frame is scaled with its aspect kept, black bars around it, into
// the window's DIB section on the main thread. The brightness ramp goes to the display's
// gamma ramp where the display takes it, else it dims our frames in software; the user's ramp
// is given back when the full screen ends.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/FrameScaler.h"
#include "platform/NativeWindow.h"
#include "platform/PublishedFrame.h"
#include "platform/WindowSystem.h"
#include "platform/win32/DesktopWindow.h"

namespace platform {

class Win32Window final : public NativeWindow, public FramePresenter, private win32::DesktopWindowInput {
 public:
  Win32Window(win32::MessageQueue& queue, WindowEvents& events, bool windowed);
  ~Win32Window() override;

  // NativeWindow
  FramePresenter& Presenter() override { return *this; }
  void SetCaption(const std::string& caption) override;
  void SetVisible(bool visible) override;
  void SetSize(int width, int height) override;
  void SetBorderless(bool borderless) override;
  void SetBackground(std::uint32_t rgb) override;
  void SetCursorVisible(bool visible) override;

  // FramePresenter
  bool BeginFullScreen(int width, int height) override;
  bool CoverScreen(int width, int height) override;
  void EndFullScreen() override;
  void Present(const std::uint32_t* pixels, int width, int height, int pitch) override;
  bool GetGammaRamp(DDGAMMARAMP& ramp) override;
  bool SetGammaRamp(const DDGAMMARAMP& ramp) override;
  bool CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) override;

 private:
  // DesktopWindowInput, on the main thread.
  void KeyDown(unsigned virtualKey) override { events_.WindowKeyDown(virtualKey); }
  void KeyPress(char character) override { events_.WindowKeyPress(character); }
  void MouseMove(int x, int y) override { events_.WindowMouseMove(x, y); }
  void CloseRequest() override { events_.WindowCloseRequest(); }
  void ShowFrame() override;

  bool TakeScreen(int width, int height);
  // Puts the user's display ramp back if ours is on the display.
  void GiveBackDisplayGamma();

  WindowEvents& events_;
  bool windowed_;
  win32::DesktopWindow desktop_;

  std::mutex frameMutex_;  // guards the published frame and the gamma state
  PublishedFrame frame_;
  DDGAMMARAMP ramp_;  // the ramp in effect, on the display or in software
  std::optional<DDGAMMARAMP> userRamp_;  // the display's ramp before ours was set on it
  bool displayGamma_ = false;  // our ramp is on the display

  // Main thread only.
  bool fullScreen_ = false;
  std::atomic<bool> layoutValid_{false};
  int canvasWidth_ = 0;
  int canvasHeight_ = 0;
  FrameScaler scaler_;
};

}  // namespace platform
