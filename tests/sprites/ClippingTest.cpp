// Where a sprite lands on the screen and which of its pixels are copied.
#include <gtest/gtest.h>

#include "sprites/SpriteClipping.h"

namespace {

TEST(ClipSprite, TheRulesOfBothAxes) {
  constexpr int W = 1024;
  constexpr int H = 768;
  const struct {
    int x, y, w, h;
    bool drawn;
    int dx, dy;
    RECT source;
  } cases[] = {
      // The whole screen: the last column and row are never drawn.
      {0, 0, 1024, 768, true, 0, 0, {0, 0, 1023, 767}},
      // Inside.
      {10, 20, 30, 40, true, 10, 20, {0, 0, 30, 40}},
      {0, 0, 30, 40, true, 0, 0, {0, 0, 30, 40}},
      // The right edge: W - 2 shows one column, W - 1 nothing.
      {W - 2, 0, 30, 40, true, W - 2, 0, {0, 0, 1, 40}},
      {W - 1, 0, 30, 40, false, 0, 0, {}},
      {W - 31, 0, 30, 40, true, W - 31, 0, {0, 0, 30, 40}},
      {W - 30, 0, 30, 40, true, W - 30, 0, {0, 0, 29, 40}},
      // The left edge: 1 - w nothing, 2 - w the last two columns at 0.
      {1 - 30, 0, 30, 40, false, 0, 0, {}},
      {2 - 30, 0, 30, 40, true, 0, 0, {28, 0, 30, 40}},
      {-5, 0, 30, 40, true, 0, 0, {5, 0, 30, 40}},
      // The same vertically.
      {0, H - 2, 30, 40, true, 0, H - 2, {0, 0, 30, 1}},
      {0, H - 1, 30, 40, false, 0, 0, {}},
      {0, 1 - 40, 30, 40, false, 0, 0, {}},
      {0, 2 - 40, 30, 40, true, 0, 0, {0, 38, 30, 40}},
      // Wider than the screen over both edges: its columns from the screen's first to W - 2.
      {-100, 0, 1300, 40, true, 0, 0, {100, 0, 1123, 40}},
      {0, -10, 30, 800, true, 0, 0, {0, 10, 30, 777}},
      // The crossing bird's first tick: x = -117, 125 wide, so 8 columns show.
      {-117, 300, 125, 110, true, 0, 300, {117, 0, 125, 110}},
      // Far away, and empty sprites.
      {5000, 0, 30, 40, false, 0, 0, {}},
      {-5000, 0, 30, 40, false, 0, 0, {}},
      {10, 10, 0, 40, false, 0, 0, {}},
  };
  for (const auto& row : cases) {
    SpriteClip clip;
    const bool drawn = ClipSprite(row.x, row.y, row.w, row.h, W, H, clip);
    SCOPED_TRACE(::testing::Message() << row.x << "," << row.y << " " << row.w << "x" << row.h);
    ASSERT_EQ(drawn, row.drawn);
    if (!drawn) continue;
    EXPECT_EQ(clip.x, row.dx);
    EXPECT_EQ(clip.y, row.dy);
    EXPECT_EQ(clip.source.left, row.source.left);
    EXPECT_EQ(clip.source.top, row.source.top);
    EXPECT_EQ(clip.source.right, row.source.right);
    EXPECT_EQ(clip.source.bottom, row.source.bottom);
  }
}

}  // namespace
