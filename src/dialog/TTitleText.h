#pragma once
// A one-piece text whose content changes while the dialog is open (the feed title of the RSS
// News tab): drawn word-wrapped from the top-left corner in the control's label font, size and
// colour, every byte as it stands (no "&" shortcuts, no "@" symbols), on a transparent ground.
#include <string>

#include <FL/Fl_Widget.H>

namespace dialog {

class TTitleText : public Fl_Widget {
 public:
  TTitleText(int x, int y, int w, int h, std::string text);

  const std::string& Caption() const { return text_; }
  void SetCaption(std::string text);

 protected:
  void draw() override;

 private:
  std::string text_;
};

}  // namespace dialog
