/*
 * Draws a fixed block of text wrapped to the widget's width, and reports the lines and their total
 * height using the same font the drawing uses.
 */
#include "dialog/TStaticText.h"

#include <FL/fl_draw.H>

#include "dialogmodel/TextWrap.h"

namespace dialog {

TStaticText::TStaticText(int x, int y, int w, int h, std::string text)
    : Fl_Widget(x, y, w, h), text_(std::move(text)) {
  box(FL_NO_BOX);
  clear_visible_focus();
}

std::vector<std::string> TStaticText::Lines() const {
  // The width function given to WrapText measures with the current font, so the font has to be set
  // before wrapping.
  fl_font(labelfont(), labelsize());
  return WrapText(text_, w(), [](std::string_view part) {
    return fl_width(part.data(), static_cast<int>(part.size()));
  });
}

int TStaticText::TextHeight() const {
  fl_font(labelfont(), labelsize());
  // For example, three wrapped lines with a 14-pixel font height give 42, which fits a box at
  // least 42 pixels tall.
  return static_cast<int>(Lines().size()) * fl_height();
}

void TStaticText::draw() {
  const std::vector<std::string> lines = Lines();
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  fl_push_clip(x(), y(), w(), h());
  // The first baseline sits one line height below the top, less the descent; each later line moves
  // down by one more font height.
  int baseline = y() + fl_height() - fl_descent();
  for (const std::string& line : lines) {
    fl_draw(line.c_str(), static_cast<int>(line.size()), x(), baseline);
    baseline += fl_height();
  }
  fl_pop_clip();
}

}  // namespace dialog
