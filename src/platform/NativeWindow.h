#pragma once
// A window as the platform layer sees it. Forms own one; the display layer shows its frames
// through the window's presenter once the window has taken the display.
#include <string>

#include "platform/FramePresenter.h"

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  virtual platform::FramePresenter& Presenter() = 0;

  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetSize(int width, int height) = 0;
  virtual void SetBorderless(bool borderless) = 0;
  virtual void SetBackground(std::uint32_t rgb) = 0;
  // Shows or hides the mouse cursor while it is over this window.
  virtual void SetCursorVisible(bool visible) = 0;
};
