#pragma once
// A picture placed on the dialog, drawn at its own size from the control's top-left corner
// and clipped to the control; with `transparent` the picture's bottom-left colour is keyed
// out, so what lies below shows through.
#include <FL/Fl_Widget.H>

#include "platform/ImageDecode.h"
#include "widgets/SkinPicture.h"

namespace dialog {

class TImage : public Fl_Widget {
 public:
  TImage(int x, int y, int w, int h, const platform::DecodedImage& picture, bool transparent);

 protected:
  void draw() override;

 private:
  widgets::SkinPicture picture_;
};

}  // namespace dialog
