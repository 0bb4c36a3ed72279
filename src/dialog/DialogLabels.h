#pragma once
// Plain text labels of the dialog: the text from the top-left corner of their box, on the
// background below them.
#include <string>

#include <FL/Fl_Box.H>

#include "dialog/WidgetOwner.h"

namespace dialog {

Fl_Box& MakeLabel(WidgetOwner& owner, int x, int y, int w, int h, const std::string& text, Fl_Font font,
                  int size, Fl_Color color);

}  // namespace dialog
