/*
 * Draws a Windows-style group box: it fills the box's rectangle with the group's colour and draws
 * an engraved frame whose top edge runs through the middle of the caption's line. It then blanks
 * the frame behind the caption, writes the caption 8 pixels in from the left, and draws the
 * children last.
 */
#include "dialog/TGroupBox.h"

#include <FL/fl_draw.H>

namespace dialog {

TGroupBox::TGroupBox(int x, int y, int w, int h, std::string caption)
    : Fl_Group(x, y, w, h), caption_(std::move(caption)) {
  box(FL_NO_BOX);
}

void TGroupBox::draw() {
  // When only a child is damaged, the frame and caption are skipped and only the children are
  // redrawn.
  if (damage() & ~FL_DAMAGE_CHILD) {
    fl_rectf(x(), y(), w(), h(), color());
    fl_font(labelfont(), labelsize());
    // For example, with a 14-pixel font height the frame starts 7 pixels below y(), and its height
    // shrinks by the same 7 pixels.
    const int frameTop = y() + fl_height() / 2;
    draw_box(FL_ENGRAVED_FRAME, x(), frameTop, w(), h() - (frameTop - y()), color());
    // The caption sits on the frame's top edge with the box's colour behind it.
    const int textWidth = static_cast<int>(fl_width(caption_.c_str(), static_cast<int>(caption_.size())) + 0.5);
    const int textLeft = x() + 8;
    // This strip, as wide as the caption and one line tall, covers the frame's top line where the
    // caption goes.
    fl_rectf(textLeft, y(), textWidth, fl_height(), color());
    fl_color(labelcolor());
    fl_draw(caption_.c_str(), static_cast<int>(caption_.size()), textLeft, y() + fl_height() - fl_descent());
  }
  draw_children();
}

}  // namespace dialog
