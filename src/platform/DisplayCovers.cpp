/*
 * Chooses which displays after the primary get a black covering window. A display is skipped if it
 * has no area, lies inside the primary, or lies inside a cover already chosen, so a mirror or a
 * nested display opens no second window.
 */
#include "platform/DisplayCovers.h"

#include <algorithm>

namespace platform {
namespace {

bool HasArea(const DisplayBounds& display) { return display.width > 0 && display.height > 0; }

bool Inside(const DisplayBounds& inner, const DisplayBounds& outer) {
  // In 64 bits: bounds near the ends of the int range must not wrap.
  const long long innerRight = static_cast<long long>(inner.x) + inner.width;
  const long long innerBottom = static_cast<long long>(inner.y) + inner.height;
  const long long outerRight = static_cast<long long>(outer.x) + outer.width;
  const long long outerBottom = static_cast<long long>(outer.y) + outer.height;
  // Equal edges count as inside, so a display with exactly the same bounds as the primary or a
  // cover is skipped.
  return inner.x >= outer.x && inner.y >= outer.y && innerRight <= outerRight && innerBottom <= outerBottom;
}

}  // namespace

std::vector<DisplayBounds> BlackCoversFor(const std::vector<DisplayBounds>& displays) {
  std::vector<DisplayBounds> covers;
  if (displays.empty()) return covers;
  const DisplayBounds& primary = displays.front();
  // Starts after the primary, which shows the scene and never gets a cover.
  for (auto display = displays.begin() + 1; display != displays.end(); ++display) {
    if (!HasArea(*display)) continue;
    // A primary without area contains nothing, so it hides no display.
    if (HasArea(primary) && Inside(*display, primary)) continue;
    // Only earlier covers are checked; a larger display met later does not remove a smaller cover
    // already added.
    const bool alreadyCovered = std::any_of(covers.begin(), covers.end(),
                                            [&](const DisplayBounds& cover) { return Inside(*display, cover); });
    if (!alreadyCovered) covers.push_back(*display);
  }
  return covers;
}

}  // namespace platform
