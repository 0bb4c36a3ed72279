/*
 * Creates, shows and fills the black cover window. It is registered with the window system under
 * its SDL id, so that its events reach the owner, and unregistered before the window is destroyed.
 * A window that could not be created is never registered, and every method then does nothing.
 */
#include "platform/sdl/SdlBlackCover.h"

#include <SDL.h>

#include "platform/sdl/SdlWindowSystem.h"

namespace platform {

SdlBlackCover::SdlBlackCover(SdlWindowSystem& system, SdlWindow& owner, const DisplayBounds& bounds, int offsetX,
                             int offsetY)
    : system_(system), owner_(owner), offsetX_(offsetX), offsetY_(offsetY) {
  // Hidden until Show, which raises it and then paints it black.
  window_ = SDL_CreateWindow("", bounds.x, bounds.y, bounds.width, bounds.height,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
  if (window_ != nullptr) system_.AddCover(*this);
}

SdlBlackCover::~SdlBlackCover() {
  if (window_ == nullptr) return;
  system_.ForgetCover(*this);
  SDL_DestroyWindow(window_);
}

std::uint32_t SdlBlackCover::Id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

void SdlBlackCover::Show() {
  if (window_ == nullptr) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  Paint();
}

void SdlBlackCover::Paint() {
  if (window_ == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window_);
}

}  // namespace platform
