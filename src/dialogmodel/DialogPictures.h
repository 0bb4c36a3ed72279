#pragma once
// The dialog's embedded pictures, decoded once when the dialog is made.
#include <string_view>

#include "platform/ImageDecode.h"

namespace dialog {

struct DialogPictures {
  platform::DecodedImage Image1;       // header banner, 546 x 90
  platform::DecodedImage Image2;       // the scene on a laptop, 183 x 134, white keyed out
  platform::DecodedImage FaderGround;  // 199 x 24
  platform::DecodedImage FaderKnob;    // 34 x 16
  platform::DecodedImage BTOKoff;      // 76 x 26 each
  platform::DecodedImage BTOKon;
  platform::DecodedImage BTCanceloff;
  platform::DecodedImage BTCancelon;
};

// A picture that is missing or cannot be decoded is replaced by a plain grey one of its
// designed size, and the reason goes to standard error: the dialog still works without it.
platform::DecodedImage LoadDialogPicture(std::string_view name, int width, int height);

DialogPictures LoadDialogPictures();

}  // namespace dialog
