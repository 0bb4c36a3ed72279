#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "platform/sdl/SdlWindowSystem.h"
#include "platform/x11/XWindowTarget.h"

namespace platform {

SdlWindow::SdlWindow(SdlWindowSystem& system, WindowEvents& events, bool windowed)
    : system_(system), events_(events), windowed_(windowed) {
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                             SDL_WINDOW_HIDDEN);
}

SdlWindow::~SdlWindow() {
  system_.Forget(this);
  covers_.clear();
  target_.reset();  // before the window it shows into
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

std::uint32_t SdlWindow::Id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

void SdlWindow::SetCaption(const std::string& caption) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlWindow::SetVisible(bool visible) {
  if (window_ == nullptr) return;
  if (visible) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return;
  }
  {
    // SDL first asks a window manager to end the full-screen state and waits up to a tenth of
    // a second for the answer, also where no window manager runs. A window already off the
    // screen goes at once.
    std::lock_guard lock(frameMutex_);
    if (target_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) target_->Withdraw();
  }
  SDL_HideWindow(window_);
  covers_.clear();
}

void SdlWindow::SetSize(int width, int height) {
  if (window_ != nullptr && !fullScreen_ && width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::SetBorderless(bool borderless) {
  if (window_ != nullptr) SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
}

void SdlWindow::SetBackground(std::uint32_t /*rgb*/) {
  // The window is covered by frames (or black bars) once it shows anything.
}

void SdlWindow::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindow::PrepareScreen(int width, int height) {
  {
    std::lock_guard lock(frameMutex_);
    frame_.Reset(width, height);
  }
  if (windowed_) {
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  // A borderless window over the monitor: where no window manager honours the full-screen
  // request (a bare X server), or the request fails, the window still fills the screen.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    CoverOtherDisplays(display, DisplayBounds{bounds.x, bounds.y, bounds.w, bounds.h});
  }
}

void SdlWindow::CoverOtherDisplays(int own, const DisplayBounds& ownBounds) {
  covers_.clear();
  std::vector<DisplayBounds> displays{ownBounds};
  const int count = SDL_GetNumVideoDisplays();
  for (int display = 0; display < count; ++display) {
    SDL_Rect bounds{};
    if (display != own && SDL_GetDisplayBounds(display, &bounds) == 0) {
      displays.push_back(DisplayBounds{bounds.x, bounds.y, bounds.w, bounds.h});
    }
  }
  for (const DisplayBounds& bounds : BlackCoversFor(displays)) {
    auto cover = std::make_unique<SdlBlackCover>(system_, *this, bounds, bounds.x - ownBounds.x, bounds.y - ownBounds.y);
    cover->Show();  // before this window shows and rises: the scene stays on top
    covers_.push_back(std::move(cover));
  }
}

void SdlWindow::ShowOnTop() {
  layoutValid_ = false;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  std::lock_guard lock(frameMutex_);
  fullScreen_ = true;
  if (!targetTried_) {
    targetTried_ = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
      target_ = XWindowTarget::Open(info.info.x11.window);
    }
  }
  if (target_) target_->Invalidate();
}

bool SdlWindow::BeginFullScreen(int width, int height) {
  if (window_ == nullptr) return false;
  PrepareScreen(width, height);
  if (!windowed_ && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  ShowOnTop();
  return true;
}

bool SdlWindow::CoverScreen(int width, int height) {
  if (window_ == nullptr) return false;
  PrepareScreen(width, height);
  ShowOnTop();
  // The input goes where the run's exit rules can see it.
  SDL_SetWindowInputFocus(window_);
  return true;
}

void SdlWindow::EndFullScreen() {
  // The desktop's mode was never changed: the window keeps covering the screen until it is
  // hidden, and no frame is drawn any more.
  std::lock_guard lock(frameMutex_);
  fullScreen_ = false;
  frame_.gamma.SetRamp(SoftwareGamma::IdentityRamp());
}

void SdlWindow::Present(const std::uint32_t* pixels, int width, int height, int pitch) {
  {
    std::lock_guard lock(frameMutex_);
    frame_.Store(pixels, width, height, pitch);
    if (target_) {
      // Drawn here on the frame thread: the main thread sleeps on.
      if (fullScreen_) target_->Show(frame_);
      return;
    }
  }
  // One event in the queue at a time: a slow main thread shows the newest frame, never a backlog.
  if (!framePending_.exchange(true)) {
    SDL_Event event{};
    event.type = system_.FrameEventType();
    event.user.windowID = Id();
    SDL_PushEvent(&event);
  }
}

bool SdlWindow::GetGammaRamp(DDGAMMARAMP& ramp) {
  std::lock_guard lock(frameMutex_);
  ramp = frame_.gamma.Ramp();
  return true;
}

bool SdlWindow::SetGammaRamp(const DDGAMMARAMP& ramp) {
  // The ramp dims our own frames as they are shown, never the display's hardware ramp: X
  // applies that only while the window has the focus (and some servers not at all), and it
  // would leave the whole desktop dim if the program died.
  std::lock_guard lock(frameMutex_);
  frame_.gamma.SetRamp(ramp);
  layoutValid_ = false;
  return true;
}

bool SdlWindow::CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  std::lock_guard lock(frameMutex_);
  return frame_.CopyShown(pixels, width, height);
}

void SdlWindow::ShowFrame() {
  framePending_.store(false);
  if (window_ == nullptr) return;
  {
    std::lock_guard lock(frameMutex_);
    if (!fullScreen_) return;
    if (target_) {
      target_->Show(frame_);
      return;
    }
  }
  ShowThroughWindowSurface();
}

void SdlWindow::Invalidate() {
  layoutValid_ = false;
  std::lock_guard lock(frameMutex_);
  if (target_) target_->Invalidate();
}

bool SdlWindow::PrepareLayout(int width, int height) {
  const bool fullRedraw = !layoutValid_ || width != surfaceWidth_ || height != surfaceHeight_ ||
                          !scaler_.LaidOutFor(frame_.width, frame_.height);
  if (fullRedraw) {
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    scaler_.Layout(width, height, frame_.width, frame_.height);
    layoutValid_ = true;
  }
  return fullRedraw;
}

void SdlWindow::ShowThroughWindowSurface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
  std::lock_guard lock(frameMutex_);
  if (!frame_.Showable()) return;
  const bool fullRedraw = PrepareLayout(surface->w, surface->h);
  if (fullRedraw) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  scaler_.Draw(frame_.pixels.data(), frame_.gamma, pixels, surface->pitch);
  const int width = scaler_.Width();
  const int height = scaler_.Height();
  if (surface->format->Rmask != 0xFF0000 || surface->format->Bmask != 0x0000FF) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(scaler_.Y() + y) * surface->pitch) +
                  scaler_.X();
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        row[x] = SDL_MapRGB(surface->format, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (fullRedraw) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect area{scaler_.X(), scaler_.Y(), width, height};
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  }
}

}  // namespace platform
