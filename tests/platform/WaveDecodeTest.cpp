// The embedded ambience (Microsoft ADPCM) decoded by the system's own means, and bytes that
// are no WAVE file refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Resources.h"
#include "platform/WaveDecode.h"

namespace {

TEST(WaveDecode, TheEmbeddedAmbienceDecodesToItsLength) {
  platform::WaveResult decoded = platform::DecodeWave(platform::FindResource("SoundName"));
  ASSERT_TRUE(decoded) << decoded.Error();
  const platform::PcmSound sound = std::move(decoded).Sound();
  EXPECT_EQ(sound.frequency, 11025);
  EXPECT_EQ(sound.channels, 2);
  const double seconds = static_cast<double>(sound.samples.size()) / sound.channels / sound.frequency;
  EXPECT_GT(seconds, 30.0);
  EXPECT_LT(seconds, 45.0);
  const auto loudest = std::max_element(sound.samples.begin(), sound.samples.end(),
                                        [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
  EXPECT_GT(std::abs(*loudest), 1000);
}

TEST(WaveDecode, WhatIsNoWaveIsRefusedWithAReason) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},
      std::vector<std::uint8_t>(100, 0x42),
      {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '},
      // A WAVE whose format chunk claims more bytes than the file has.
      {'R', 'I', 'F', 'F', 20, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 0xff, 0, 0, 0, 1, 0},
  };
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    const platform::WaveResult decoded = platform::DecodeWave(bytes);
    EXPECT_FALSE(decoded);
    if (!decoded) {
      EXPECT_FALSE(decoded.Error().empty());
    }
  }
}

}  // namespace
