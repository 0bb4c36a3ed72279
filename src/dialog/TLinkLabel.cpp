/*
 * Draws its text with a line one pixel below the baseline. It changes the window's cursor on enter
 * and leave, and runs OnClick when a mouse button is released over it.
 */
#include "dialog/TLinkLabel.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

namespace dialog {

TLinkLabel::TLinkLabel(int x, int y, int w, int h, std::string text)
    : Fl_Widget(x, y, w, h), text_(std::move(text)) {
  box(FL_NO_BOX);
  clear_visible_focus();
}

void TLinkLabel::draw() {
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  const int baseline = y() + fl_height() - fl_descent();
  fl_draw(text_.c_str(), static_cast<int>(text_.size()), x(), baseline);
  const int width = static_cast<int>(fl_width(text_.c_str(), static_cast<int>(text_.size())) + 0.5);
  // The underline runs from x() to one pixel short of the text width rounded to the nearest pixel.
  fl_line(x(), baseline + 1, x() + width - 1, baseline + 1);
}

void TLinkLabel::ShowCursor(bool hand) {
  if (Fl_Window* top = window()) top->cursor(hand ? FL_CURSOR_HAND : FL_CURSOR_DEFAULT);
}

int TLinkLabel::handle(int event) {
  switch (event) {
    case FL_ENTER:
      ShowCursor(true);
      return 1;
    case FL_LEAVE:
      ShowCursor(false);
      return 1;
    case FL_PUSH:
    case FL_DRAG:
      // Taking FL_PUSH and FL_DRAG makes this widget receive the matching FL_RELEASE.
      return 1;
    case FL_RELEASE:
      // Releasing outside the widget after pressing inside it cancels the click. An unset OnClick
      // is skipped.
      if (Fl::event_inside(this) && OnClick) OnClick();
      return 1;
    default:
      return 0;
  }
}

}  // namespace dialog
