#pragma once
// Where a sprite of w x h pixels at (x, y) lands on a W x H screen, and which of its columns
// and rows are copied. The right-most screen column and the bottom row are never drawn; a
// sprite partly left of (or above) the screen needs at least two visible columns (rows).
#include "platform/DDraw.h"

struct SpriteClip {
  int x = 0;       // destination of the copied rectangle
  int y = 0;
  RECT source{};   // in the sprite's own pixels
};

// False when nothing is drawn.
bool ClipSprite(int x, int y, int width, int height, int screenWidth, int screenHeight, SpriteClip& clip);
