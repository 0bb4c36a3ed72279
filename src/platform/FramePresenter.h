#pragma once
// Where the display layer hands each flipped frame: a window on the screen, a window that
// another program owns, or memory (headless).
#include <cstdint>
#include <vector>

#include "platform/DDraw.h"

namespace platform {

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;

  // The display takes this mode: the frames that follow have this size. False if refused.
  virtual bool BeginFullScreen(int width, int height) = 0;
  // Where the mode was refused: frames of this size shown in a visible borderless window over
  // the whole screen, which takes the input like the full-screen one would. False if even that
  // cannot be had.
  virtual bool CoverScreen(int width, int height) = 0;
  // The display mode is given back.
  virtual void EndFullScreen() = 0;

  // Called on the frame thread after each flip; the pixels stay valid only during the call.
  virtual void Present(const std::uint32_t* pixels, int width, int height, int pitch) = 0;

  // The gamma ramp of the frames shown: read and set. It applies from the next frame on and
  // falls back to the identity when the full-screen mode ends.
  virtual bool GetGammaRamp(DDGAMMARAMP& ramp) = 0;
  virtual bool SetGammaRamp(const DDGAMMARAMP& ramp) = 0;

  // A copy of the last presented frame as it was shown; false when none was presented yet.
  virtual bool CopyLastFrame(std::vector<std::uint32_t>& pixels, int& width, int& height) = 0;
};

}  // namespace platform
