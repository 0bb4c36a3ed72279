#pragma once
// A plain text label: the text from the top-left corner of its box, on the background below
// it. Like the designer's auto-sized labels it can grow to the right to fit its text, for a
// face that runs wider than the one the form was laid out with; measuring needs the display,
// so the dialog fits its labels when it is shown.
#include <string>

#include <FL/Fl_Box.H>

namespace dialog {

class TLabel : public Fl_Box {
 public:
  TLabel(int x, int y, int w, int h, const std::string& text);

  // Widens the box to its text when the text is wider.
  void FitText();
};

// Fits every TLabel in `group` and the groups inside it.
void FitLabels(Fl_Group& group);

}  // namespace dialog
