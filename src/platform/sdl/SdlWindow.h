#pragma once
// One SDL window, and the presenter of the frames it shows once it has taken the display.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/FrameScaler.h"
#include "platform/NativeWindow.h"
#include "platform/PublishedFrame.h"
#include "platform/WindowSystem.h"

struct SDL_Window;

namespace platform {

class SdlWindowSystem;
class XShmTarget;

class SdlWindow final : public NativeWindow, public FramePresenter {
 public:
  SdlWindow(SdlWindowSystem& system, WindowEvents& events, bool windowed);
  ~SdlWindow() override;

  std::uint32_t Id() const;
  WindowEvents& Events() { return events_; }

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

  // Main thread: shows the last published frame (on the frame event, and after exposure).
  void ShowFrame();
  void Invalidate() { layoutValid_ = false; }

 private:
  // Starts showing frames of this size: the window covers its monitor, borderless.
  void PrepareScreen(int width, int height);
  void ShowOnTop();
  // Main thread. False when the window has no shared-memory picture (SDL's surface shows it).
  bool ShowThroughSharedMemory();
  void ShowThroughWindowSurface();
  // Lays the frame out on a window of this size; true when the whole window must be redrawn.
  bool PrepareLayout(int width, int height);

  SdlWindowSystem& system_;
  WindowEvents& events_;
  bool windowed_;
  SDL_Window* window_ = nullptr;

  std::mutex frameMutex_;  // guards the published frame and the gamma state
  PublishedFrame frame_;
  std::atomic<bool> framePending_{false};

  // Main thread only: where the frame lands on the window.
  std::unique_ptr<XShmTarget> sharedTarget_;
  bool sharedTargetTried_ = false;
  bool layoutValid_ = false;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  FrameScaler scaler_;

  bool fullScreen_ = false;  // the window is the screen's: SetSize leaves it alone
};

}  // namespace platform
