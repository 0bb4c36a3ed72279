#pragma once
// A black borderless window over one display that does not show the scene. Its input is the
// scene window's: the window system routes it there, with the mouse in the scene window's
// coordinates. It is painted only when shown or exposed, never per frame.
#include <cstdint>

#include "platform/DisplayCovers.h"

struct SDL_Window;

namespace platform {

class SdlWindow;
class SdlWindowSystem;

class SdlBlackCover {
 public:
  // `offsetX` and `offsetY` lead from this window's coordinates to the owner's.
  SdlBlackCover(SdlWindowSystem& system, SdlWindow& owner, const DisplayBounds& bounds, int offsetX, int offsetY);
  ~SdlBlackCover();
  SdlBlackCover(const SdlBlackCover&) = delete;
  SdlBlackCover& operator=(const SdlBlackCover&) = delete;

  std::uint32_t Id() const;
  SdlWindow& Owner() const { return owner_; }
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }

  void Show();
  // Fills the window with black (after it is shown or exposed).
  void Paint();

 private:
  SdlWindowSystem& system_;
  SdlWindow& owner_;
  int offsetX_;
  int offsetY_;
  SDL_Window* window_ = nullptr;
};

}  // namespace platform
