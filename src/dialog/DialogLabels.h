#pragma once
// Making the dialog's plain text labels in their font, size and colour.
#include <string>

#include "dialog/TLabel.h"
#include "dialog/WidgetOwner.h"

namespace dialog {

TLabel& MakeLabel(WidgetOwner& owner, int x, int y, int w, int h, const std::string& text, Fl_Font font,
                  int size, Fl_Color color);

}  // namespace dialog
