/*
 * Draws a track picture with a keyed knob over it and turns pointer drags into values. handle
 * keeps a dragging flag from press to release. DragTo maps the pointer's x within the control
 * through FaderValueAt. draw places the knob with FaderKnobLeft and FaderKnobTop. The knob's
 * position comes only from value_, whether the value was set in code or by dragging.
 */
#include "widgets/TVHFADER.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "controlrules/FaderMapping.h"

namespace {
constexpr int kInitialSide = 100;
}  // namespace

TVHFADER::TVHFADER(int x, int y) : Fl_Widget(x, y, kInitialSide, kInitialSide) {
  box(FL_NO_BOX);
  clear_visible_focus();
  knob_.SetTransparent(true);
}

void TVHFADER::SetGround(const platform::DecodedImage* picture) {
  if (picture == nullptr) return;
  // redraw only schedules a repaint, and draw runs later with the new picture.
  redraw();
  ground_.Assign(*picture);
  // Only the track picture resizes the control.
  size(ground_.Width(), ground_.Height());
}

void TVHFADER::SetKnob(const platform::DecodedImage* picture) {
  if (picture == nullptr) return;
  redraw();
  knob_.Assign(*picture);
}

void TVHFADER::SetValue(std::int32_t value) {
  value_ = value;
  redraw();
}

void TVHFADER::draw() {
  // Every pixel of the control is painted, the knob clipped to it (a value beyond 256 shows
  // the knob cut off past the track's right end).
  fl_push_clip(x(), y(), w(), h());
  fl_rectf(x(), y(), w(), h(), color());
  ground_.Draw(x(), y());
  knob_.Draw(x() + widgets::FaderKnobLeft(w(), knob_.Width(), value_),
             y() + widgets::FaderKnobTop(h(), knob_.Height()));
  fl_pop_clip();
}

void TVHFADER::DragTo(int controlX) {
  const widgets::FaderDragResult result = widgets::FaderValueAt(controlX, ground_.Width(), knob_.Width());
  // A position that does not map leaves the value unchanged and fires nothing.
  if (!result.mapped) return;
  redraw();
  value_ = result.value;
  if (OnValueChanged) OnValueChanged(*this);
}

int TVHFADER::handle(int event) {
  switch (event) {
    case FL_PUSH:
      dragging_ = true;
      return 1;
    case FL_RELEASE:
      dragging_ = false;
      return 1;
    case FL_DRAG:
    case FL_MOVE:
      // Without a press, a move is not taken (0), while a stray drag is still claimed (1).
      if (!dragging_) return event == FL_DRAG ? 1 : 0;
      // Converts the event's x to the control's own x before mapping it.
      DragTo(Fl::event_x() - x());
      return 1;
    default:
      return 0;
  }
}
