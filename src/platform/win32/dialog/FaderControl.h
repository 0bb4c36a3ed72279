#pragma once
// The skinned fader (TVHFADER) as a window of its own class: a track picture with a knob that
// slides along it, its Value from 0 at the left end to 256 at the right. A press of any mouse
// button starts a drag, which the window follows with the mouse captured; every move of the
// drag maps the pointer to a value, clamped to 0..256, and reports it, also when the value
// stayed the same. The knob is drawn with the colour of its bottom-left pixel keyed out. No
// keyboard, no focus.
#include <cstdint>
#include <functional>

#include "platform/ImageDecode.h"
#include "platform/win32/dialog/ControlWindow.h"
#include "platform/win32/dialog/PixelCanvas.h"

namespace dialog::win32 {

class FaderControl final : public ControlWindow {
 public:
  // A child of `parent` at (x, y) with the control identifier `id`, of the track picture's size.
  FaderControl(HWND parent, int x, int y, int id, const platform::DecodedImage& ground,
               const platform::DecodedImage& knob);

  // The value as stored: setting it does not clamp and does not report a change.
  std::int32_t Value() const { return value_; }
  void SetValue(std::int32_t value);

  // Called on every move of a drag, after the value is stored.
  std::function<void()> OnValueChanged;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DragTo(int x);
  void Paint(HDC dc);

  const platform::DecodedImage& ground_;
  const platform::DecodedImage& knob_;
  std::uint32_t knobKey_;
  std::int32_t value_ = 256;
  bool dragging_ = false;
  PixelCanvas canvas_;
};

}  // namespace dialog::win32
