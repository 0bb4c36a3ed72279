#pragma once
// A drop-down list without an edit field, as Windows shows one: the entries of an Fl_Choice
// open in a list of a few rows with a scroll bar right below the control (above it when the
// screen has no room below), the current entry selected. A click or Return takes an entry,
// Escape or a click elsewhere closes the list. FLTK's own pop-up menu makes one window as tall
// as all entries together, which for thousands of entries passes the X server's 16-bit window
// limits and never shows.
//
// Opened with a click, or with the space bar or Down while the control has the focus. Taking
// an entry other than the current one runs the control's callback; nothing else does.
#include <FL/Fl_Choice.H>
#include <FL/Fl_Window.H>

namespace dialog {

class DropDownList : public Fl_Choice {
 public:
  static constexpr int kVisibleRows = 8;

  DropDownList(int x, int y, int w, int h);

  int handle(int event) override;

  // Shows the list and returns once the user has taken an entry or closed it.
  void DropDown();

 private:
  Fl_Window* openList_ = nullptr;
};

}  // namespace dialog
