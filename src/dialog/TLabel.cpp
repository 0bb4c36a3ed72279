/*
 * Labels that can widen to fit their text once a display is available, and a walk that fits every
 * such label in a widget tree.
 */
#include "dialog/TLabel.h"

#include <FL/Fl_Group.H>

namespace dialog {

TLabel::TLabel(int x, int y, int w, int h, const std::string& text) : Fl_Box(x, y, w, h) {
  box(FL_NO_BOX);
  copy_label(text.c_str());
  align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
}

void TLabel::FitText() {
  int textWidth = 0;
  int textHeight = 0;
  measure_label(textWidth, textHeight);
  // The label only ever grows wider: a box already wider than its text keeps its width, and its
  // height is never changed.
  if (textWidth > w()) size(textWidth, h());
}

void FitLabels(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    if (auto* label = dynamic_cast<TLabel*>(child)) label->FitText();
    // Groups nested at any depth are walked, and a TLabel that is itself a group has its own
    // children fitted too.
    if (Fl_Group* inner = child->as_group()) FitLabels(*inner);
  }
}

}  // namespace dialog
