// The looping sound's samples as the audio devices take them: the loop wraps without a gap or
// a repeated sample, scaled by the master gain.
#include <gtest/gtest.h>

#include <vector>

#include "platform/SampleLoop.h"

namespace {

TEST(SampleLoop, WrapsWithoutAGapAndScalesByTheGain) {
  const std::vector<std::int16_t> loop = {1000, -2000, 3000};
  struct Case {
    std::uint32_t gain;
    std::size_t start;
    std::vector<std::int16_t> expected;
    std::size_t after;
  };
  for (const Case& c : {Case{65535, 0, {1000, -2000, 3000, 1000, -2000, 3000, 1000}, 1},
                        Case{65535, 2, {3000, 1000, -2000, 3000, 1000, -2000, 3000}, 0},
                        Case{32767, 0, {499, -999, 1499, 499, -999, 1499, 499}, 1},
                        Case{0, 1, {0, 0, 0, 0, 0, 0, 0}, 2},
                        Case{70000, 0, {1000, -2000, 3000, 1000, -2000, 3000, 1000}, 1}}) {
    SCOPED_TRACE(c.gain);
    std::vector<std::int16_t> out(7, 12345);
    std::size_t position = c.start;
    platform::FillFromLoop(loop, position, c.gain, out.data(), out.size());
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(position, c.after);
  }
}

TEST(SampleLoop, NothingToPlayIsSilence) {
  std::vector<std::int16_t> out(4, 7);
  std::size_t position = 0;
  platform::FillFromLoop({}, position, 65535, out.data(), out.size());
  EXPECT_EQ(out, std::vector<std::int16_t>(4, 0));
}

}  // namespace
