/*
 * Draws a text wrapped to its width in its label font with no background. Changing the text asks
 * the parent to repaint the area first, because the widget draws no ground of its own.
 */
#include "dialog/TTitleText.h"

#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

#include "dialogmodel/TextWrap.h"

namespace dialog {

TTitleText::TTitleText(int x, int y, int w, int h, std::string text) : Fl_Widget(x, y, w, h), text_(std::move(text)) {
  box(FL_NO_BOX);
  clear_visible_focus();
}

void TTitleText::SetCaption(std::string text) {
  // Setting the same text again does nothing and causes no repaint.
  if (text == text_) return;
  text_ = std::move(text);
  // No ground of its own: the parent repaints what the old text covered.
  if (parent() != nullptr) {
    // Without this, the old text's pixels would stay under the new text, since the widget does not
    // fill its box before drawing.
    parent()->damage(FL_DAMAGE_ALL, x(), y(), w(), h());
  }
  redraw();
}

void TTitleText::draw() {
  fl_font(labelfont(), labelsize());
  // The text is wrapped again on every draw, so it always uses the current width and font.
  const std::vector<std::string> lines = WrapText(text_, w(), [](std::string_view part) {
    return fl_width(part.data(), static_cast<int>(part.size()));
  });
  fl_color(labelcolor());
  fl_push_clip(x(), y(), w(), h());
  int baseline = y() + fl_height() - fl_descent();
  for (const std::string& line : lines) {
    fl_draw(line.c_str(), static_cast<int>(line.size()), x(), baseline);
    baseline += fl_height();
  }
  fl_pop_clip();
}

}  // namespace dialog
