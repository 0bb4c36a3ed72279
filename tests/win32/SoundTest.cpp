// The player's answers with or without an audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Resources.h"
#include "platform/SoundPlayer.h"

namespace {

TEST(SoundTest, WhatIsNoWaveIsNotPlayed) {
  const std::uint8_t notWave[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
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
