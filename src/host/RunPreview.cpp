#include <chrono>
#include <string>
#include <thread>

#include "host/RunModes.h"
#include "platform/Conversions.h"
#include "platform/ForeignWindow.h"
#include "platform/ImageDecode.h"
#include "platform/Resources.h"
#include "platform/StandardError.h"

namespace {
// Between two looks at the preview window: short enough to feel instant, long enough not to
// keep a processor busy.
constexpr auto kPollInterval = std::chrono::milliseconds(50);
}  // namespace

void RunPreview(const std::string& windowArgument) {
  const std::uint32_t window = StrToHandle(windowArgument);
  auto display = platform::ForeignWindowDisplay::Open();
  if (!display) {
    platform::LogLine("no X display for the preview");
    return;
  }
  const platform::ImageResult decoded = platform::DecodeBmp(platform::FindResource("PREVIEWBMP"));
  if (!decoded) {
    platform::LogLine("preview picture: " + decoded.Error());
    return;
  }
  const platform::DecodedImage& picture = decoded.Image();
  for (;;) {
    switch (display->State(window)) {
      case platform::ForeignWindowState::Gone:
        return;  // the window went away before it was shown: nothing to draw into
      case platform::ForeignWindowState::Viewable:
        display->DrawPicture(window, picture, 0, 0);
        return;
      case platform::ForeignWindowState::NotViewable:
        std::this_thread::sleep_for(kPollInterval);
        break;
    }
  }
}
