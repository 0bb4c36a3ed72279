#include "platform/win32/dialog/FaderControl.h"

#include <windowsx.h>

#include "controlrules/FaderMapping.h"

namespace dialog::win32 {

FaderControl::FaderControl(HWND parent, int x, int y, int id, const platform::DecodedImage& ground,
                           const platform::DecodedImage& knob)
    : ground_(ground), knob_(knob), knobKey_(BottomLeftColor(knob)) {
  CreateWindowOfClass(L"LagooniaFader", WS_CHILD | WS_VISIBLE, 0, L"", x, y, ground.width, ground.height, parent, id);
}

void FaderControl::SetValue(std::int32_t value) {
  value_ = value;
  InvalidateRect(Window(), nullptr, FALSE);
}

void FaderControl::DragTo(int x) {
  const widgets::FaderDragResult result = widgets::FaderValueAt(x, ground_.width, knob_.width);
  if (!result.mapped) return;
  value_ = result.value;
  InvalidateRect(Window(), nullptr, FALSE);
  if (OnValueChanged) OnValueChanged();
}

void FaderControl::Paint(HDC dc) {
  canvas_.FitClientArea(Window());
  // Every pixel of the control is painted; a value beyond 256 shows the knob cut off past the
  // track's right end.
  canvas_.Fill(0);
  canvas_.Draw(ground_, 0, 0);
  canvas_.DrawKeyed(knob_, widgets::FaderKnobLeft(canvas_.Width(), knob_.width, value_),
                    widgets::FaderKnobTop(canvas_.Height(), knob_.height), knobKey_);
  canvas_.PaintTo(dc, 0, 0);
}

LRESULT FaderControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (PaintMessage(message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // The press itself leaves the value alone.
      dragging_ = true;
      SetCapture(Window());
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      dragging_ = false;
      if (GetCapture() == Window()) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: no release will come to end the drag.
      dragging_ = false;
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) DragTo(GET_X_LPARAM(lParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return ControlWindow::OnMessage(message, wParam, lParam);
  }
}

}  // namespace dialog::win32
