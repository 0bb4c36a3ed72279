// The program's sound output, checked at the device: ALSA's file device (laid over its null
// device) keeps every sample the player gives it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/Resources.h"
#include "platform/SoundPlayer.h"
#include "platform/WaveDecode.h"
#include "support/SilentSound.h"
#include "support/StderrPipe.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;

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

// The default device writes what it is given into a file of this test's own.
class CapturedSound : public ::testing::Test {
 protected:
  CapturedSound() {
    std::string pattern = "/tmp/lagoonia-sound-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    output_ = folder_ / "device.raw";
    std::ofstream(folder_ / "asound.conf") << "pcm.!default { type file slave.pcm \"null\" file \""
                                          << output_.string() << "\" format \"raw\" }\n";
    setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + (folder_ / "asound.conf").string()).c_str(), 1);
  }
  ~CapturedSound() override {
    engine_test::ChooseSoundDevice(true);
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  std::vector<std::int16_t> Captured() const {
    std::ifstream in(output_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
  }
  std::uintmax_t CapturedBytes() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(output_, error);
    return error ? 0 : size;
  }
  // Whether this process holds the device's file open.
  bool DeviceOpen() const {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry.path(), error) == output_) return true;
    }
    return false;
  }

  std::filesystem::path folder_;
  std::filesystem::path output_;
};

std::size_t ThreadCount() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                                std::filesystem::directory_iterator()));
}

std::int16_t Scaled(std::int16_t sample, std::uint32_t gain) {
  return static_cast<std::int16_t>(std::int64_t{sample} * gain / 65535);
}

TEST_F(CapturedSound, TheDeviceGetsTheLoopWithoutAGapScaledByTheMasterVolume) {
  std::vector<std::int16_t> samples;
  const auto wave = RampWave(300, samples);
  // The gain changes while the loop plays: from then on the device gets the new one.
  const struct {
    std::uint32_t before;
    std::uint32_t after;
  } cases[] = {{32767, 32767}, {65535, 16384}, {51199, 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.before);
    std::filesystem::remove(output_);
    {
      platform::SoundPlayer player;
      ASSERT_TRUE(player.SetMasterVolume(row.before));
      ASSERT_TRUE(player.PlayLoopFromBytes(wave));
      EXPECT_TRUE(player.Playing());
      std::this_thread::sleep_for(300ms);
      player.SetMasterVolume(row.after);
      // A second of sound more (the device takes a refill of a quarter second at a time).
      const auto changed = CapturedBytes();
      EXPECT_TRUE(test_support::WaitUntil([&] { return CapturedBytes() >= changed + 11025 * 4; }));
      player.Purge();
      EXPECT_FALSE(player.Playing());
    }
    const std::vector<std::int16_t> out = Captured();
    ASSERT_GT(out.size(), samples.size() * 10) << "the loop should have come round many times";
    // From its first sample on, the loop at the first gain, then at the second, and nothing else.
    std::size_t i = 0;
    while (i < out.size() && out[i] == Scaled(samples[i % samples.size()], row.before)) ++i;
    const std::size_t change = i;
    while (i < out.size() && out[i] == Scaled(samples[i % samples.size()], row.after)) ++i;
    EXPECT_EQ(i, out.size()) << "sample " << i << " is " << out[i] << ", the gain changed at " << change;
    if (row.before != row.after) {
      EXPECT_LT(change, out.size()) << "the new gain never reached the device";
      EXPECT_GT(change, samples.size()) << "the first gain was not played";
    }
  }
}

TEST_F(CapturedSound, PurgeStopsTheThreadAndTheSoundAtOnceAndReleaseGivesTheDeviceBack) {
  std::vector<std::int16_t> samples;
  const auto wave = RampWave(300, samples);
  platform::SoundPlayer player;
  ASSERT_TRUE(player.PlayLoopFromBytes(wave));
  // (Counted while playing: a sanitizer may start a thread of its own with the first one.)
  const std::size_t threadsPlaying = ThreadCount();
  std::this_thread::sleep_for(400ms);
  player.Purge();
  EXPECT_FALSE(player.Playing());
  // Idle, nothing is left to wake up, and nothing more reaches the device.
  EXPECT_EQ(ThreadCount(), threadsPlaying - 1) << "the thread that played the loop is still there";
  const auto purged = CapturedBytes();
  EXPECT_GT(purged, 0u);
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(CapturedBytes(), purged) << "sound went on after the purge";
  EXPECT_TRUE(DeviceOpen()) << "a purge keeps the device for the next loop";

  // Released while playing: the thread has ended and the device is closed when Release returns.
  ASSERT_TRUE(player.PlayLoopFromBytes(wave));
  EXPECT_EQ(ThreadCount(), threadsPlaying) << "one thread plays the loop";
  std::this_thread::sleep_for(200ms);
  player.Release();
  EXPECT_FALSE(player.Playing());
  EXPECT_FALSE(DeviceOpen());
  EXPECT_EQ(ThreadCount(), threadsPlaying - 1);
  // A later loop opens the device again and plays from the loop's start.
  std::filesystem::remove(output_);
  ASSERT_TRUE(player.PlayLoopFromBytes(wave));
  EXPECT_TRUE(DeviceOpen());
  std::this_thread::sleep_for(200ms);
  player.Release();
  const std::vector<std::int16_t> out = Captured();
  ASSERT_GE(out.size(), samples.size());
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.begin(),
                         [](std::int16_t sample, std::int16_t played) { return Scaled(sample, 65535) == played; }));
}

TEST(SoundPlayer, TheEmbeddedAmbiencePlaysAndWhatIsNoSoundDoesNot) {
  engine_test::ChooseSoundDevice(true);
  platform::SoundPlayer player;
  EXPECT_TRUE(player.PlayLoop("SoundName"));
  EXPECT_TRUE(player.Playing());
  EXPECT_FALSE(player.PlayLoop("NoSuchSound"));
  EXPECT_FALSE(player.Playing());
  const std::vector<std::uint8_t> garbage(100, 0x42);
  EXPECT_FALSE(player.PlayLoopFromBytes(garbage));
}

TEST(SoundPlayer, AReleasedDeviceIsSilentAndALaterLoopOpensAnother) {
  engine_test::ChooseSoundDevice(true);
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

TEST(SoundPlayer, WithoutAnAudioDeviceItIsSilentAndSaysSoOnce) {
  engine_test::ChooseSoundDevice(false);
  std::string error;
  {
    test_support::StderrPipe stderrPipe;
    platform::SoundPlayer player;
    EXPECT_FALSE(player.SetMasterVolume(65535));
    EXPECT_FALSE(player.PlayLoop("SoundName"));
    EXPECT_FALSE(player.Playing());
    player.Purge();
    player.Release();
    EXPECT_FALSE(player.PlayLoop("SoundName"));
    error = stderrPipe.Text();
  }
  engine_test::ChooseSoundDevice(true);
  EXPECT_EQ(error.find("ALSA lib"), std::string::npos) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_EQ(error.rfind("lagoonia: no sound device can be opened (", 0), 0u) << error;
}

}  // namespace
