#include "dialog/DialogLabels.h"

namespace dialog {

Fl_Box& MakeLabel(WidgetOwner& owner, int x, int y, int w, int h, const std::string& text, Fl_Font font,
                  int size, Fl_Color color) {
  Fl_Box& label = owner.Make<Fl_Box>(x, y, w, h);
  label.box(FL_NO_BOX);
  label.copy_label(text.c_str());
  label.labelfont(font);
  label.labelsize(size);
  label.labelcolor(color);
  label.align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  return label;
}

}  // namespace dialog
