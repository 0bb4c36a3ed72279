/*
 * Implements the desktop window and its frame presenter. Present stores each frame under
 * frameMutex_ and asks the desktop window for a frame; ShowFrame, called back on the main thread,
 * then scales the stored frame into the window's canvas. The gamma state is guarded by the same
 * mutex. SetGammaRamp sends the ramp to the display when the display takes it, and otherwise into
 * the frame's software gamma. EndFullScreen and the destructor give the user's display ramp back.
 */
#include "platform/win32/Win32Window.h"

#include "platform/win32/WideText.h"

namespace platform {
namespace {

// Points at the ramp's red table, which DDGAMMARAMP follows with green and blue; the display-gamma
// helpers take the levels from there.
const std::uint16_t* RampLevels(const DDGAMMARAMP& ramp) { return ramp.red; }

}  // namespace

Win32Window::Win32Window(win32::MessageQueue& queue, WindowEvents& events, bool windowed)
    : events_(events), windowed_(windowed), desktop_(queue, *this), ramp_(SoftwareGamma::IdentityRamp()) {}

// Locks because GiveBackDisplayGamma touches state that frameMutex_ guards.
Win32Window::~Win32Window() {
  std::lock_guard lock(frameMutex_);
  GiveBackDisplayGamma();
}

void Win32Window::SetCaption(const std::string& caption) { desktop_.SetCaption(win32::Widen(caption)); }

void Win32Window::SetVisible(bool visible) { desktop_.SetVisible(visible); }

// While the window covers the screen, its size and border belong to the full-screen state, so
// these calls are ignored.
void Win32Window::SetSize(int width, int height) {
  if (!fullScreen_) desktop_.SetClientSize(width, height);
}

void Win32Window::SetBorderless(bool borderless) {
  if (!fullScreen_) desktop_.SetBorderless(borderless);
}

void Win32Window::SetBackground(std::uint32_t /*rgb*/) {
  // The window is covered by frames (or black bars) once it shows anything.
}

void Win32Window::SetCursorVisible(bool visible) { desktop_.SetCursorHidden(!visible); }

// Fails only when the desktop window has no handle. The frame is reset under the lock before the
// window changes, and layoutValid_ is cleared so that the next ShowFrame lays out and redraws the
// whole canvas.
bool Win32Window::TakeScreen(int width, int height) {
  if (desktop_.Handle() == nullptr) return false;
  {
    std::lock_guard lock(frameMutex_);
    frame_.Reset(width, height);
  }
  if (windowed_) {
    desktop_.ShowWindowed(width, height);
  } else {
    desktop_.CoverPrimaryMonitor();
  }
  fullScreen_ = true;
  layoutValid_ = false;
  return true;
}

bool Win32Window::BeginFullScreen(int width, int height) { return TakeScreen(width, height); }

bool Win32Window::CoverScreen(int width, int height) { return TakeScreen(width, height); }

// After the user's display ramp is restored, both the ramp in effect and the software gamma return
// to identity, so a later full screen starts undimmed.
void Win32Window::EndFullScreen() {
  if (fullScreen_) desktop_.LeaveScreen();
  fullScreen_ = false;
  std::lock_guard lock(frameMutex_);
  GiveBackDisplayGamma();
  ramp_ = SoftwareGamma::IdentityRamp();
  frame_.gamma.SetRamp(ramp_);
}

void Win32Window::Present(const std::uint32_t* pixels, int width, int height, int pitch) {
  {
    std::lock_guard lock(frameMutex_);
    frame_.Store(pixels, width, height, pitch);
  }
  // Requested after the lock is released, so ShowFrame on the main thread can take the lock and
  // find the new frame stored.
  desktop_.RequestFrame();
}

bool Win32Window::GetGammaRamp(DDGAMMARAMP& ramp) {
  std::lock_guard lock(frameMutex_);
  ramp = ramp_;
  return true;
}

bool Win32Window::SetGammaRamp(const DDGAMMARAMP& ramp) {
  std::lock_guard lock(frameMutex_);
  // The user's display ramp is read only on the first call, and kept only when the read succeeds.
  // Without it, our ramp never goes to the display, so there is always a ramp to give back.
  if (!userRamp_) {
    DDGAMMARAMP user{};
    if (win32::ReadDisplayGamma(user.red)) userRamp_ = user;
  }
  // The display's own ramp where it takes ours; else our frames are dimmed as they are shown.
  displayGamma_ = userRamp_.has_value() && win32::WriteDisplayGamma(RampLevels(ramp));
  // ramp_ keeps the requested ramp either way. Frames are dimmed in software only when the display
  // refused it, and clearing the layout forces a full redraw of the next frame.
  ramp_ = ramp;
  frame_.gamma.SetRamp(displayGamma_ ? SoftwareGamma::IdentityRamp() : ramp);
  layoutValid_ = false;
  return true;
}

// Callers hold frameMutex_.
void Win32Window::GiveBackDisplayGamma() {
  if (displayGamma_ && userRamp_) win32::WriteDisplayGamma(RampLevels(*userRamp_));
  displayGamma_ = false;
}

bool Win32Window::CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  std::lock_guard lock(frameMutex_);
  if (!frame_.CopyShown(pixels, width, height)) return false;
  // What the display shows: its ramp applied to the frame.
  if (displayGamma_) {
    SoftwareGamma shown;
    shown.SetRamp(ramp_);
    shown.Apply(pixels.data(), pixels.data(), static_cast<int>(pixels.size()));
  }
  return true;
}

void Win32Window::ShowFrame() {
  if (!fullScreen_) return;
  int width = 0;
  int height = 0;
  // Nothing is drawn while the canvas cannot be prepared; its size is taken before the lock.
  if (!desktop_.PrepareCanvas(width, height)) return;
  std::lock_guard lock(frameMutex_);
  if (!frame_.Showable()) return;
  // exchange reads the flag and sets it in one step, so one invalidation yields exactly one full
  // redraw. A change in canvas size or frame size also forces one.
  const bool fullRedraw = !layoutValid_.exchange(true) || width != canvasWidth_ || height != canvasHeight_ ||
                          !scaler_.LaidOutFor(frame_.width, frame_.height);
  if (fullRedraw) {
    canvasWidth_ = width;
    canvasHeight_ = height;
    scaler_.Layout(width, height, frame_.width, frame_.height);
    // Clearing leaves black wherever the scaled frame does not reach: the bars around it.
    desktop_.ClearCanvas();
  }
  scaler_.Draw(frame_.pixels.data(), frame_.gamma, desktop_.CanvasPixels(), desktop_.CanvasPitch());
  // A full redraw shows the whole canvas with its bars; otherwise only the frame's rectangle
  // changed, so only that rectangle is shown.
  if (fullRedraw) {
    desktop_.ShowCanvas(0, 0, width, height);
  } else {
    desktop_.ShowCanvas(scaler_.X(), scaler_.Y(), scaler_.Width(), scaler_.Height());
  }
}

}  // namespace platform
