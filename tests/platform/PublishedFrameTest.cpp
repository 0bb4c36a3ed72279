// The frame kept for showing: reset to black, rows stored by the presenter's pitch, sizes that
// change, and the copy as shown through the brightness ramp.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/PublishedFrame.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// Defaults of false and -1 let a refused copy be seen to leave the outputs as they were.
struct Shown {
  bool copied = false;
  Pixels pixels;
  int width = -1;
  int height = -1;
};

// Gathers the three out-parameters of the frame's CopyShown and whether it copied.
Shown CopyShown(const platform::PublishedFrame& frame) {
  Shown shown;
  shown.copied = frame.CopyShown(shown.pixels, shown.width, shown.height);
  return shown;
}

TEST(PublishedFrame, ResetGivesABlackFrameNotYetShown) {
  platform::PublishedFrame frame;
  const Pixels rows{1, 2, 3, 4};
  frame.Store(rows.data(), 2, 2, 2);
  // The earlier Store must not survive: 3 x 2 gives six black pixels, and `present` is cleared.
  frame.Reset(3, 2);
  EXPECT_EQ(frame.width, 3);
  EXPECT_EQ(frame.height, 2);
  EXPECT_EQ(frame.pixels, Pixels(6, 0));
  EXPECT_FALSE(frame.present);
  EXPECT_FALSE(frame.Showable());
  Shown shown = CopyShown(frame);
  EXPECT_FALSE(shown.copied);
  // A frame not yet presented is not copied, and the outputs stay at their defaults.
  EXPECT_EQ(shown.width, -1);
  EXPECT_TRUE(shown.pixels.empty());
}

TEST(PublishedFrame, StoreTakesEachRowByThePitchAndLeavesTheGap) {
  platform::PublishedFrame frame;
  frame.Reset(3, 2);
  // Rows four pixels apart; the fourth pixel of each row is not the frame's.
  const Pixels presented{1, 2, 3, 99,  //
                         4, 5, 6, 99};
  // Pitch 4 against width 3: three pixels are taken from each row and the 99s are skipped.
  frame.Store(presented.data(), 3, 2, 4);
  EXPECT_EQ(frame.pixels, (Pixels{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(frame.present);
  EXPECT_TRUE(frame.Showable());
  Shown shown = CopyShown(frame);
  EXPECT_TRUE(shown.copied);
  EXPECT_EQ(shown.width, 3);
  EXPECT_EQ(shown.height, 2);
  EXPECT_EQ(shown.pixels, frame.pixels);
}

struct SizeCase {
  const char* name;
  int width, height;
};

TEST(PublishedFrame, AFrameOfAnotherSizeReplacesTheStoredOneWhole) {
  // Each case changes the size from the one before, so the stored frame must be resized, not
  // written over in part.
  const SizeCase cases[] = {{"wider", 5, 2}, {"narrower and taller", 2, 4}, {"smaller", 1, 1}, {"larger", 6, 5}};
  platform::PublishedFrame frame;
  frame.Reset(3, 2);
  std::uint32_t next = 1;
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Two spare pixels per row, filled with 0xEEEEEE, that must never reach the frame.
    const int pitch = c.width + 2;
    Pixels presented(static_cast<std::size_t>(pitch) * c.height, 0xEEEEEE);
    Pixels expected;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        presented[static_cast<std::size_t>(y * pitch + x)] = next;
        expected.push_back(next++);
      }
    }
    frame.Store(presented.data(), c.width, c.height, pitch);
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
    EXPECT_EQ(frame.pixels, expected);
    Shown shown = CopyShown(frame);
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, c.height);
    EXPECT_EQ(shown.pixels, expected);
  }
}

TEST(PublishedFrame, TheCopyShowsTheRampWhileTheStoredFrameKeepsItsPixels) {
  platform::PublishedFrame frame;
  frame.Reset(2, 2);
  const Pixels presented{0x00FF8040, 0x00102030, 0x00000000, 0x00FFFFFF};
  frame.Store(presented.data(), 2, 2, 2);
  DDGAMMARAMP half{};
  // Entry i is i * 128; the expected colours are the high bytes of the entries: 0xFF gives 32640,
  // so 0x7F, 0x80 gives 0x40, and 0x40 gives 0x20.
  for (int i = 0; i < 256; ++i) half.red[i] = half.green[i] = half.blue[i] = static_cast<std::uint16_t>(i * 128);
  frame.gamma.SetRamp(half);
  Shown shown = CopyShown(frame);
  EXPECT_TRUE(shown.copied);
  EXPECT_EQ(shown.pixels, (Pixels{0x007F4020, 0x00081018, 0x00000000, 0x007F7F7F}));
  // Only the copy passes through the ramp; the stored pixels stay as presented.
  EXPECT_EQ(frame.pixels, presented);
}

TEST(PublishedFrame, AFrameWithoutPixelsIsNotShowable) {
  platform::PublishedFrame frame;
  EXPECT_FALSE(frame.Showable());
  // Storing nothing still sets `present`; Showable is false, yet CopyShown succeeds with empty
  // pixels.
  frame.Store(nullptr, 0, 0, 0);
  EXPECT_TRUE(frame.present);
  EXPECT_FALSE(frame.Showable());
  Shown shown = CopyShown(frame);
  EXPECT_TRUE(shown.copied);
  EXPECT_TRUE(shown.pixels.empty());
}

}  // namespace
