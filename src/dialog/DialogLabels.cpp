/*
 * Makes a TLabel through the owner and sets its font, size and colour in one call, returning it
 * for the caller to keep.
 */
#include "dialog/DialogLabels.h"

namespace dialog {

TLabel& MakeLabel(WidgetOwner& owner, int x, int y, int w, int h, const std::string& text, Fl_Font font,
                  int size, Fl_Color color) {
  TLabel& label = owner.Make<TLabel>(x, y, w, h, text);
  label.labelfont(font);
  label.labelsize(size);
  label.labelcolor(color);
  return label;
}

}  // namespace dialog
