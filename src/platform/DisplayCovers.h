#pragma once
// The black windows that keep the desktop out of sight on every display but the one that shows
// the scene.
#include <vector>

namespace platform {

struct DisplayBounds {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const DisplayBounds&) const = default;
};

// The displays as the platform reports them, the primary (the scene's) first; returns the
// bounds of the black windows to open, in the order given. A display that shows only what an
// earlier one already covers (a mirror, or a smaller picture inside another) gets none, and
// neither does one without area.
std::vector<DisplayBounds> BlackCoversFor(const std::vector<DisplayBounds>& displays);

}  // namespace platform
