#pragma once
// A group box: an etched frame with its caption set into the top edge; its children are
// placed relative to the box's top-left corner by whoever makes them.
#include <string>

#include <FL/Fl_Group.H>

namespace dialog {

class TGroupBox : public Fl_Group {
 public:
  TGroupBox(int x, int y, int w, int h, std::string caption);

 protected:
  void draw() override;

 private:
  std::string caption_;
};

}  // namespace dialog
