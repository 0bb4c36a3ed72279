/*
 * A widget that draws its copy of a decoded picture from its top-left corner, cut off at its
 * bounds, and takes no keyboard focus.
 */
#include "dialog/TImage.h"

#include <FL/fl_draw.H>

namespace dialog {

TImage::TImage(int x, int y, int w, int h, const platform::DecodedImage& picture, bool transparent)
    : Fl_Widget(x, y, w, h) {
  box(FL_NO_BOX);
  clear_visible_focus();
  picture_.Assign(picture);
  picture_.SetTransparent(transparent);
}

void TImage::draw() {
  // A picture larger than the widget is cut off at the widget's edges.
  fl_push_clip(x(), y(), w(), h());
  picture_.Draw(x(), y());
  fl_pop_clip();
}

}  // namespace dialog
