#pragma once
// The two-state bitmap button (TVelbutton) as a window of its own class: the released picture,
// or the pressed one while a mouse button is held down on it. Every release clicks, also when
// the pointer has left the button by then (the mouse stays captured while a button is held).
// No caption of its own, no keyboard, no focus.
#include <functional>

#include "platform/ImageDecode.h"
#include "platform/win32/dialog/ControlWindow.h"
#include "platform/win32/dialog/PixelCanvas.h"

namespace dialog::win32 {

class BitmapButtonControl final : public ControlWindow {
 public:
  // A child of `parent` at (x, y) with the control identifier `id`, of the released picture's
  // size; `background` shows where a picture is missing.
  BitmapButtonControl(HWND parent, int x, int y, int id, const platform::DecodedImage& released,
                      const platform::DecodedImage& pressed, std::uint32_t background);

  bool Pressed() const { return pressed_; }

  // Called on every release.
  std::function<void()> OnClick;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc);

  const platform::DecodedImage& released_;
  const platform::DecodedImage& pressedPicture_;
  std::uint32_t background_;
  bool pressed_ = false;
  PixelCanvas canvas_;
};

}  // namespace dialog::win32
