#pragma once
// Windows that another program owns, by X11 window id: the preview pane of a control panel, or
// a screensaver daemon's window. Opening fails quietly where there is no X display.
#include <cstdint>
#include <memory>

#include "platform/ImageDecode.h"

namespace platform {

enum class ForeignWindowState { Viewable, NotViewable, Gone };

class ForeignWindowDisplay {
 public:
  // Null when no X display can be opened.
  static std::unique_ptr<ForeignWindowDisplay> Open();
  virtual ~ForeignWindowDisplay() = default;

  virtual ForeignWindowState State(std::uint64_t window) = 0;
  // Draws the picture unscaled with its top-left corner at (x, y). False if the window is gone.
  virtual bool DrawPicture(std::uint64_t window, const DecodedImage& picture, int x, int y) = 0;
};

}  // namespace platform
