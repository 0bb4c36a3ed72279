#include "sprites/SpriteClipping.h"

namespace {

// One axis: position p, extent n, screen extent S. Returns false when nothing is drawn.
bool ClipAxis(long long p, long long n, long long S, long long& destination, long long& from, long long& to) {
  if (p > 0 && p + n < S) {
    destination = p, from = 0, to = n;
  } else if (p > S - 2) {
    return false;
  } else if (p + n >= S) {
    // Reaches past the far edge. A sprite that also starts before the near edge (wider than
    // the screen) shows its columns from the screen's first column to its last but one.
    destination = p > 0 ? p : 0;
    from = p > 0 ? 0 : -p;
    to = S - 1 - p;
  } else if (p + n < 2) {
    return false;
  } else {
    destination = 0, from = -p, to = n;
  }
  return from < to;
}

}  // namespace

bool ClipSprite(int x, int y, int width, int height, int screenWidth, int screenHeight, SpriteClip& clip) {
  long long dx = 0, left = 0, right = 0, dy = 0, top = 0, bottom = 0;
  if (!ClipAxis(x, width, screenWidth, dx, left, right)) return false;
  if (!ClipAxis(y, height, screenHeight, dy, top, bottom)) return false;
  clip.x = static_cast<int>(dx);
  clip.y = static_cast<int>(dy);
  clip.source = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                     static_cast<LONG>(bottom)};
  return true;
}
