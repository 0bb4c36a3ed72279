#pragma once
// A drop-down list without an edit field, as Windows shows one: the entries of an Fl_Choice
// open in a list of up to kVisibleRows whole rows with a scroll bar right below the control
// (above it when the screen has no room below), the current entry selected. FLTK's own pop-up
// menu makes one window as tall as all entries together, which for thousands of entries passes
// the X server's 16-bit window limits and never shows.
//
// The keyboard, closed or open: Up, Down, Page Up, Page Down, Home and End move the selection,
// and typed letters jump to the first entry that begins with them (TypeAhead.h). The list opens
// with a click, F4, Alt+Down or Alt+Up, and the space bar unless it continues typed letters. In
// the open list Return or a click takes an entry; Escape or a click elsewhere closes it without
// taking one (Escape does not reach the dialog); the wheel scrolls kWheelRows rows.
//
// The callback runs when the user changes the selection: a key in the closed control, or an
// entry other than the current one taken from the open list; also the current one again when
// when() holds FL_WHEN_NOT_CHANGED. Selecting from code never runs it.
#include <string>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Window.H>

#include "dialog/TypeAhead.h"

namespace dialog {

class DropDownList : public Fl_Choice {
 public:
  static constexpr int kVisibleRows = 16;
  static constexpr int kWheelRows = 3;

  DropDownList(int x, int y, int w, int h);

  int handle(int event) override;

  // Shows the list and returns once the user has taken an entry or closed it.
  void DropDown();

  // The entries' texts as the list shows them.
  std::vector<std::string> Entries() const;

 private:
  // A key of the closed control; true when it was used.
  bool Key();
  // The user selected `entry` (taken from the open list when `taken`).
  void Choose(int entry, bool taken);

  Fl_Window* openList_ = nullptr;
  TypeAhead typeAhead_;
};

}  // namespace dialog
