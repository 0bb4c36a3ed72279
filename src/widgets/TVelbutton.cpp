/*
 * A button drawn from two pictures, one for the pressed state and one for the released state.
 * Press and release events go through ButtonAfter, whose step decides the state shown and whether
 * OnClick fires.
 */
#include "widgets/TVelbutton.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>


namespace {
constexpr int kInitialSide = 100;
}  // namespace

TVelbutton::TVelbutton(int x, int y) : Fl_Widget(x, y, kInitialSide, kInitialSide) {
  box(FL_NO_BOX);
  clear_visible_focus();
}

void TVelbutton::SetGround_on(const platform::DecodedImage* picture) {
  if (picture == nullptr) return;
  redraw();
  groundOn_.Assign(*picture);
  // Whichever state picture is set last decides the control's size.
  size(groundOn_.Width(), groundOn_.Height());
}

void TVelbutton::SetGround_off(const platform::DecodedImage* picture) {
  if (picture == nullptr) return;
  redraw();
  groundOff_.Assign(*picture);
  size(groundOff_.Width(), groundOff_.Height());
}

void TVelbutton::SetTransparent(bool transparent) {
  transparent_ = transparent;
  redraw();
  groundOn_.SetTransparent(true);
  groundOff_.SetTransparent(true);
}

void TVelbutton::draw() {
  // The control's own colour lies under the picture: it shows through keyed pixels, and alone
  // while the picture for the current state is still empty.
  fl_push_clip(x(), y(), w(), h());
  fl_rectf(x(), y(), w(), h(), color());
  (pressed_ ? groundOn_ : groundOff_).Draw(x(), y());
  fl_pop_clip();
}

void TVelbutton::Apply(widgets::ButtonEvent event) {
  const widgets::ButtonStep step = widgets::ButtonAfter(event);
  redraw();
  pressed_ = step.pressed;
  // The state is stored before OnClick runs, so a handler sees the button's new state.
  if (step.click && OnClick) OnClick(*this);
}

int TVelbutton::handle(int event) {
  switch (event) {
    case FL_PUSH:
      Apply(widgets::ButtonEvent::Press);
      return 1;
    case FL_RELEASE:
      Apply(widgets::ButtonEvent::Release);
      return 1;
    case FL_DRAG:
      // Drags are taken but change nothing; the state changes only on press and release.
      return 1;
    default:
      return 0;
  }
}
