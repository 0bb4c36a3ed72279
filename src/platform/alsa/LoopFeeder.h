#pragma once
// What an audio thread does each time it wakes: tops up the device's buffer from the looping
// sound and decides how to wait for the next time. The device is reached through PcmSink, so the
// rules (whole loop, no jump where the device took less than it was given, recovery after an
// underrun, pacing of a device that never waits) hold whatever the device is.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A playback device that takes interleaved 16-bit frames without blocking.
class PcmSink {
 public:
  virtual ~PcmSink() = default;
  // How many frames it takes now, or a negative errno (-EPIPE after an underrun).
  virtual long Room() = 0;
  // The frames it took of `frames` (maybe fewer, -EAGAIN for none), or a negative errno.
  virtual long Write(const std::int16_t* samples, long frames) = 0;
  // Gets the device going again after the error; false when it cannot.
  virtual bool Recover(long error) = 0;
  // Starts playing what it holds if it waits for a start.
  virtual void Start() = 0;
};

enum class NextWake {
  kDevice,  // when the device wants more
  kClock,   // after the time one refill lasts: the device swallowed everything at once
  kNever,   // the device failed for good
};

class LoopFeeder {
 public:
  // `bufferFrames`: what the device holds when full; `refillFrames`: what it wants before it wakes
  // the thread, and the most written at a time. The gain is read at every write.
  LoopFeeder(std::vector<std::int16_t> samples, int channels, long bufferFrames, long refillFrames,
             const std::atomic<std::uint32_t>& gain);

  NextWake Refill(PcmSink& sink);

 private:
  // Writes up to `frames` frames of the loop; what the sink answered.
  long Write(PcmSink& sink, long frames);

  std::vector<std::int16_t> samples_;
  std::size_t position_ = 0;
  int channels_;
  long bufferFrames_;
  long refillFrames_;
  const std::atomic<std::uint32_t>& gain_;
  std::vector<std::int16_t> chunk_;  // one write, scaled
  bool pacedByClock_ = false;
};

}  // namespace platform
