#pragma once
// One page of the dialog's tab control: a surface of the page colour over the tab control's
// display area, holding that tab's controls. What its controls report goes to the dialog's
// window, and the keyboard moves among them as on the rest of the dialog.
#include "platform/win32/dialog/ChildControls.h"
#include "platform/win32/dialog/ControlWindow.h"

namespace dialog::win32 {

class DialogPage final : public ControlWindow {
 public:
  DialogPage(HWND dialog, const RECT& area, std::uint32_t background);

  ChildControls& Controls() { return controls_; }

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND dialog_;
  ChildControls controls_;
};

}  // namespace dialog::win32
