// The embedded sound decoded by the system's codecs (Microsoft ADPCM), and the player's answers
// with or without an audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Resources.h"
#include "platform/SoundPlayer.h"
#include "platform/win32/WaveDecode.h"

namespace {

TEST(SoundTest, EmbeddedAdpcmSoundDecodesToItsLength) {
  platform::win32::PcmSound sound;
  std::string error;
  ASSERT_TRUE(platform::win32::DecodeWave(platform::FindResource("SoundName"), sound, error)) << error;
  EXPECT_EQ(sound.frequency, 11025);
  EXPECT_EQ(sound.channels, 2);
  const double seconds = static_cast<double>(sound.samples.size()) / sound.channels / sound.frequency;
  EXPECT_GT(seconds, 30.0);
  EXPECT_LT(seconds, 45.0);
  const auto loudest = std::max_element(sound.samples.begin(), sound.samples.end(),
                                        [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
  EXPECT_GT(std::abs(*loudest), 1000);
}

TEST(SoundTest, WhatIsNoWaveIsRefused) {
  platform::win32::PcmSound sound;
  std::string error;
  const std::uint8_t notWave[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
  EXPECT_FALSE(platform::win32::DecodeWave(notWave, sound, error));
  EXPECT_FALSE(error.empty());
  platform::SoundPlayer player;
  EXPECT_FALSE(player.PlayLoopFromBytes(notWave));
  EXPECT_FALSE(player.Playing());
}

TEST(SoundTest, PlayerSaysWhetherItPlaysAndStopsOnPurge) {
  platform::SoundPlayer player;
  const bool device = player.SetMasterVolume(51199);
  EXPECT_EQ(player.MasterVolume(), 51199u);
  const bool playing = player.PlayLoop("SoundName");
  // Without an audio device (a machine without sound) the run is silent, and says so.
  EXPECT_EQ(playing, device);
  EXPECT_EQ(player.Playing(), playing);
  player.Purge();
  EXPECT_FALSE(player.Playing());
}

}  // namespace
