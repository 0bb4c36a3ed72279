#pragma once
// One SDL window, and the presenter of the frames it shows once it has taken the display. On X11
// the frame thread draws each frame into the window itself, over an X connection of its own
// (SDL's is the main thread's); elsewhere the main thread copies it into SDL's window surface.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/FrameScaler.h"
#include "platform/NativeWindow.h"
#include "platform/PublishedFrame.h"
#include "platform/WindowSystem.h"
#include "platform/sdl/SdlBlackCover.h"

struct SDL_Window;

namespace platform {

class SdlWindowSystem;
class XWindowTarget;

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

  // Main thread: shows the last published frame again, whole (on the frame event, and after
  // an exposure or a change of size).
  void ShowFrame();
  // Main thread: the next frame shown covers the whole window, bars included.
  void Invalidate();

 private:
  // Starts showing frames of this size: the window covers its monitor, borderless.
  void PrepareScreen(int width, int height);
  // Black windows over every other display, beneath this one; `own` is this window's display.
  void CoverOtherDisplays(int own, const DisplayBounds& ownBounds);
  void ShowOnTop();
  void ShowThroughWindowSurface();
  // Lays the frame out on a window of this size; true when the whole window must be redrawn.
  bool PrepareLayout(int width, int height);

  SdlWindowSystem& system_;
  WindowEvents& events_;
  bool windowed_;
  SDL_Window* window_ = nullptr;
  std::vector<std::unique_ptr<SdlBlackCover>> covers_;  // only while it covers its own display

  std::mutex frameMutex_;  // guards the published frame, the gamma state and the X target
  PublishedFrame frame_;
  std::unique_ptr<XWindowTarget> target_;  // the X window's picture; none: SDL's surface
  bool targetTried_ = false;
  bool fullScreen_ = false;  // the window is the screen's: SetSize leaves it alone; guarded too

  // SDL's window surface (main thread only): where the frame lands.
  std::atomic<bool> framePending_{false};
  bool layoutValid_ = false;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  FrameScaler scaler_;
};

}  // namespace platform
