// The audio thread's refills against a device of the test's own: every frame the device takes
// continues the loop, whatever it takes or refuses, and the thread waits the right way.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/alsa/LoopFeeder.h"

namespace {

using platform::NextWake;

// A stereo device whose buffer holds `buffer` frames; between wakes the test plays some of them.
struct FakeDevice : platform::PcmSink {
  long buffer = 1000;
  long queued = 0;
  long mostPerWrite = 1 << 30;  // a device that takes less than it is given
  bool swallows = false;        // plays whatever it gets at once
  std::vector<long> failures;   // errors Room() answers, one a call, before the normal answers
  bool recovers = true;
  int recoveries = 0;
  int starts = 0;
  std::vector<std::int16_t> taken;

  long Room() override {
    if (!failures.empty()) {
      const long error = failures.front();
      failures.erase(failures.begin());
      return error;
    }
    return buffer - queued;
  }
  long Write(const std::int16_t* samples, long frames) override {
    const long count = std::min({frames, mostPerWrite, buffer - queued});
    if (count == 0) return -EAGAIN;
    taken.insert(taken.end(), samples, samples + count * 2);
    if (!swallows) queued += count;
    return count;
  }
  bool Recover(long) override {
    ++recoveries;
    queued = 0;
    return recovers;
  }
  void Start() override { ++starts; }
  void Play(long frames) { queued = std::max(0L, queued - frames); }
};

// A loop of 7 frames: short enough to wrap many times within one refill.
std::vector<std::int16_t> Loop() {
  std::vector<std::int16_t> samples;
  for (int i = 0; i < 14; ++i) samples.push_back(static_cast<std::int16_t>(100 * i - 650));
  return samples;
}

void ExpectTheLoopFromItsStart(const std::vector<std::int16_t>& taken) {
  const std::vector<std::int16_t> loop = Loop();
  for (std::size_t i = 0; i < taken.size(); ++i) {
    ASSERT_EQ(taken[i], loop[i % loop.size()]) << "sample " << i;
  }
}

TEST(LoopFeeder, EveryFrameTheDeviceTakesContinuesTheLoop) {
  const std::atomic<std::uint32_t> gain{65535};
  struct Case {
    const char* what;
    long mostPerWrite;
    std::vector<long> failures;  // of the second wake
    NextWake second;
    int recoveries;
  };
  const Case cases[] = {
      {"takes all it is given", 1 << 30, {}, NextWake::kDevice, 0},
      {"takes 33 frames a write", 33, {}, NextWake::kDevice, 0},
      {"an underrun", 1 << 30, {-EPIPE}, NextWake::kDevice, 1},
      {"suspended, then an underrun", 33, {-ESTRPIPE, -EPIPE}, NextWake::kClock, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDevice device;
    device.mostPerWrite = c.mostPerWrite;
    platform::LoopFeeder feeder(Loop(), 2, device.buffer, 500, gain);
    EXPECT_EQ(feeder.Refill(device), NextWake::kDevice);
    EXPECT_EQ(device.queued, device.buffer) << "the first wake fills the buffer";
    device.Play(600);
    device.failures = c.failures;
    EXPECT_EQ(feeder.Refill(device), c.second);
    EXPECT_EQ(device.recoveries, c.recoveries);
    // After an underrun the device is filled again at once: the silence lasts no longer.
    if (c.second == NextWake::kDevice) {
      EXPECT_EQ(device.queued, device.buffer);
    }
    device.Play(450);
    EXPECT_NE(feeder.Refill(device), NextWake::kNever);
    EXPECT_GE(device.taken.size(), 2 * 2000u);
    ExpectTheLoopFromItsStart(device.taken);
    EXPECT_GT(device.starts, 0);
  }
}

TEST(LoopFeeder, ADeviceThatSwallowsEverythingIsPacedARefillAtATime) {
  const std::atomic<std::uint32_t> gain{65535};
  FakeDevice device;
  device.swallows = true;
  platform::LoopFeeder feeder(Loop(), 2, device.buffer, 400, gain);
  EXPECT_EQ(feeder.Refill(device), NextWake::kClock);
  EXPECT_EQ(device.taken.size(), 2 * 1000u) << "the first wake gives a whole buffer";
  for (int wake = 1; wake <= 3; ++wake) {
    EXPECT_EQ(feeder.Refill(device), NextWake::kClock);
    EXPECT_EQ(device.taken.size(), 2 * (1000u + 400u * wake)) << "then one refill a wake";
  }
  ExpectTheLoopFromItsStart(device.taken);
}

TEST(LoopFeeder, TheGainOfEachWriteIsTheOneOfItsTime) {
  std::atomic<std::uint32_t> gain{65535};
  FakeDevice device;
  platform::LoopFeeder feeder(Loop(), 2, device.buffer, 500, gain);
  feeder.Refill(device);
  gain = 0;
  device.Play(500);
  feeder.Refill(device);
  ASSERT_EQ(device.taken.size(), 2 * 1500u);
  ExpectTheLoopFromItsStart({device.taken.begin(), device.taken.begin() + 2000});
  EXPECT_EQ(std::vector<std::int16_t>(device.taken.begin() + 2000, device.taken.end()),
            std::vector<std::int16_t>(1000, 0));
}

TEST(LoopFeeder, ADeviceThatCannotRecoverEndsThePlaying) {
  const std::atomic<std::uint32_t> gain{65535};
  FakeDevice device;
  device.failures = {-ENODEV};
  device.recovers = false;
  platform::LoopFeeder feeder(Loop(), 2, device.buffer, 500, gain);
  EXPECT_EQ(feeder.Refill(device), NextWake::kNever);
  EXPECT_TRUE(device.taken.empty());
}

}  // namespace
