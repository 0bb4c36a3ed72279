// The program's sound output, checked at the device through SDL's disk audio driver.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/SoundPlayer.h"

namespace {

// A RIFF WAVE of 16-bit stereo PCM at 11025 Hz holding `frames` frames of a ramp.
std::vector<std::uint8_t> RampWave(int frames, std::vector<std::int16_t>& samples) {
  samples.clear();
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<std::int16_t>(i * 97 - 12000));
    samples.push_back(static_cast<std::int16_t>(9000 - i * 53));
  }
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> wave;
  auto put = [&](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    wave.insert(wave.end(), bytes, bytes + size);
  };
  auto put32 = [&](std::uint32_t v) { put(&v, 4); };
  auto put16 = [&](std::uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  put32(36 + dataBytes);
  put("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(2);
  put32(11025);
  put32(11025 * 4);
  put16(4);
  put16(16);
  put("data", 4);
  put32(dataBytes);
  put(samples.data(), dataBytes);
  return wave;
}

TEST(SoundPlayer, TheDeviceGetsTheLoopWithoutAGapScaledByTheMasterVolume) {
  const std::filesystem::path output = std::filesystem::temp_directory_path() / ("lagoonia-disk-audio-" + std::to_string(getpid()) + ".raw");
  std::filesystem::remove(output);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  std::vector<std::int16_t> samples;
  const auto wave = RampWave(300, samples);
  {
    platform::SoundPlayer player;
    ASSERT_TRUE(player.SetMasterVolume(32767));
    ASSERT_TRUE(player.PlayLoopFromBytes(wave));
    EXPECT_TRUE(player.Playing());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    player.Purge();
    EXPECT_FALSE(player.Playing());
  }
  std::ifstream in(output, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(output);
  const std::size_t count = bytes.size() / 2;
  const auto* out = reinterpret_cast<const std::int16_t*>(bytes.data());
  // The device may write silence before the sound starts (while it is still paused).
  std::size_t start = 0;
  while (start < count && out[start] == 0) ++start;
  ASSERT_GT(count - start, samples.size() * 3) << "the loop should have come round a few times";
  for (std::size_t i = start; i < count; ++i) {
    const std::size_t k = i - start;
    const std::int16_t expected = static_cast<std::int16_t>(samples[k % samples.size()] * 32767 / 65535);
    // Silence follows where the purge stopped the loop.
    if (out[i] == 0 && expected != 0) {
      for (std::size_t j = i; j < count; ++j) ASSERT_EQ(out[j], 0) << "sound after the purge at " << j;
      break;
    }
    ASSERT_EQ(out[i], expected) << "sample " << k;
  }
}

TEST(SoundPlayer, TheEmbeddedAmbienceDecodesAndPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::SoundPlayer player;
  EXPECT_TRUE(player.PlayLoop("SoundName"));
  EXPECT_TRUE(player.Playing());
  EXPECT_FALSE(player.PlayLoop("NoSuchSound"));
  EXPECT_FALSE(player.Playing());
  const std::vector<std::uint8_t> garbage(100, 0x42);
  EXPECT_FALSE(player.PlayLoopFromBytes(garbage));
}

TEST(SoundPlayer, AReleasedDeviceIsSilentAndALaterLoopOpensAnother) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::SoundPlayer player;
  // Released while playing, released with nothing open, released twice, released and dropped.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(player.PlayLoop("SoundName"));
    ASSERT_TRUE(player.Playing());
    player.Release();
    EXPECT_FALSE(player.Playing());
    player.Release();
    EXPECT_FALSE(player.Playing());
  }
  ASSERT_TRUE(player.PlayLoop("SoundName"));
  player.Release();
}

TEST(SoundPlayer, WithoutAnAudioDeviceItIsSilentAndSaysSo) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::SoundPlayer player;
  EXPECT_FALSE(player.SetMasterVolume(65535));
  EXPECT_FALSE(player.PlayLoop("SoundName"));
  EXPECT_FALSE(player.Playing());
  player.Purge();
  player.Release();
}

}  // namespace
