/*
 * Decodes the dialog's embedded pictures by name. Any picture that is missing or cannot be decoded
 * becomes a grey one of the given size, and the reason is logged.
 */
#include "dialogmodel/DialogPictures.h"

#include <string>
#include <utility>

#include "platform/Resources.h"
#include "platform/StandardError.h"

namespace dialog {

platform::DecodedImage LoadDialogPicture(std::string_view name, int width, int height) {
  const auto bytes = platform::FindResource(name);
  // This stays the reason only when no resource of that name exists.
  std::string error = "not embedded";
  if (!bytes.empty()) {
    platform::ImageResult decoded = platform::DecodeImage(bytes);
    if (decoded) return std::move(decoded).Image();
    error = decoded.Error();
  }
  platform::LogLine("dialog picture " + std::string(name) + ": " + error);
  platform::DecodedImage picture;
  picture.width = width;
  picture.height = height;
  // The count is computed in size_t; the banner, for example, gets 546 × 90 = 49140 grey pixels.
  picture.pixels.assign(static_cast<std::size_t>(width) * height, 0x808080);
  return picture;
}

DialogPictures LoadDialogPictures() {
  // Listed in the order of DialogPictures' members, which the braces fill by position.
  return DialogPictures{
      LoadDialogPicture("Image1", 546, 90),      LoadDialogPicture("Image2", 183, 134),
      LoadDialogPicture("FaderGround", 199, 24), LoadDialogPicture("FaderKnob", 34, 16),
      LoadDialogPicture("BTOKoff", 76, 26),      LoadDialogPicture("BTOKon", 76, 26),
      LoadDialogPicture("BTCanceloff", 76, 26),  LoadDialogPicture("BTCancelon", 76, 26),
  };
}

}  // namespace dialog
