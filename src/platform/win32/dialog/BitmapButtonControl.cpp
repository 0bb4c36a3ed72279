/*
 * Draws the bitmap button and turns mouse messages into its pressed state and clicks. Each press
 * or release of any of the three mouse buttons goes through widgets::ButtonAfter, whose step sets
 * the pressed flag and says whether to click. Paint fills the background into an off-screen
 * canvas, draws the matching picture on it and copies it to the window.
 */
#include "platform/win32/dialog/BitmapButtonControl.h"

#include "controlrules/ButtonState.h"

namespace dialog::win32 {

// Holds references to both pictures, so they must outlive the button; the window takes the
// released picture's size.
BitmapButtonControl::BitmapButtonControl(HWND parent, int x, int y, int id, const platform::DecodedImage& released,
                                         const platform::DecodedImage& pressed, std::uint32_t background)
    : released_(released), pressedPicture_(pressed), background_(background) {
  CreateWindowOfClass(L"LagooniaBitmapButton", WS_CHILD | WS_VISIBLE, 0, L"", x, y, released.width, released.height,
                      parent, id);
}

void BitmapButtonControl::Paint(HDC dc) {
  canvas_.FitClientArea(Window());
  canvas_.Fill(background_);
  canvas_.Draw(pressed_ ? pressedPicture_ : released_, 0, 0);
  canvas_.PaintTo(dc, 0, 0);
}

LRESULT BitmapButtonControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (PaintMessage(message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
      const widgets::ButtonStep step =
          widgets::ButtonAfter(press ? widgets::ButtonEvent::Press : widgets::ButtonEvent::Release);
      pressed_ = step.pressed;
      // Repainted without erasing, because Paint fills the whole client area itself.
      InvalidateRect(Window(), nullptr, FALSE);
      // Capturing on press keeps the release coming here even when the pointer is off the button;
      // capture is released only when this window holds it.
      if (press) {
        SetCapture(Window());
      } else if (GetCapture() == Window()) {
        ReleaseCapture();
      }
      if (step.click && OnClick) OnClick();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse while a button was held: no release will come, so show
      // the released picture again without clicking.
      if (pressed_) {
        pressed_ = false;
        InvalidateRect(Window(), nullptr, FALSE);
      }
      return 0;
    // Paint covers the whole client area, so the erase is skipped.
    case WM_ERASEBKGND:
      return 1;
    default:
      return ControlWindow::OnMessage(message, wParam, lParam);
  }
}

}  // namespace dialog::win32
