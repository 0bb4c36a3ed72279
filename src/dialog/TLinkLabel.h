#pragma once
// A label used as a link: underlined text, a hand cursor while the pointer is over it, and
// `OnClick` when a mouse button is released over it after being pressed there.
#include <functional>
#include <string>

#include <FL/Fl_Widget.H>

namespace dialog {

class TLinkLabel : public Fl_Widget {
 public:
  TLinkLabel(int x, int y, int w, int h, std::string text);

  std::function<void()> OnClick;

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  void ShowCursor(bool hand);

  std::string text_;
};

}  // namespace dialog
