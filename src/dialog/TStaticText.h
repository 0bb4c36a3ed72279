#pragma once
// A static text of fixed size: the text word-wrapped (see TextWrap.h) from the top-left
// corner, in the control's label font, size and colour, on a transparent background.
#include <string>
#include <vector>

#include <FL/Fl_Widget.H>

namespace dialog {

class TStaticText : public Fl_Widget {
 public:
  TStaticText(int x, int y, int w, int h, std::string text);

  const std::string& Caption() const { return text_; }
  // The lines as drawn with the control's font.
  std::vector<std::string> Lines() const;
  // Height the lines take; fits when it is not above h().
  int TextHeight() const;

 protected:
  void draw() override;

 private:
  std::string text_;
};

}  // namespace dialog
