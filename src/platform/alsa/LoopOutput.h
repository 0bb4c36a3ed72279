#pragma once
// One open ALSA playback device and the thread that plays a loop into it. The thread lives only
// while the loop plays and sleeps in poll() on the device and on an event of its own, so that
// stopping takes effect at once: the queued sound is dropped, never drained.
#include <poll.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/alsa/LoopFeeder.h"

using snd_pcm_t = struct _snd_pcm;

namespace platform::alsa {

class LoopOutput : private PcmSink {
  struct Opened {};  // only Open makes one

 public:
  // The default device, opened for interleaved 16-bit samples at this rate and channel count;
  // nullptr with ALSA's reason in `error`.
  static std::unique_ptr<LoopOutput> Open(int frequency, int channels, std::string& error);
  LoopOutput(Opened, snd_pcm_t* pcm, int wake, int frequency, int channels, long bufferFrames, long refillFrames);
  ~LoopOutput() override;
  LoopOutput(const LoopOutput&) = delete;
  LoopOutput& operator=(const LoopOutput&) = delete;

  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }

  // Plays `samples` (interleaved) round and round from their start, each refill scaled by the
  // gain as it is then; replaces what plays. False with no samples.
  bool Play(std::vector<std::int16_t> samples, const std::atomic<std::uint32_t>& gain);
  // When this returns, the thread has ended and the device holds no sound.
  void Stop();
  // True from Play to Stop, unless the device failed for good in between.
  bool Playing() const { return playing_.load(); }

 private:
  void Run(LoopFeeder feeder);
  // Waits until the device wants more sound (`onDevice`) or for the time a refill lasts; false
  // when told to stop (or when waiting fails, which ends the playing).
  bool Wait(bool onDevice);

  long Room() override;
  long Write(const std::int16_t* samples, long frames) override;
  bool Recover(long error) override;
  void Start() override;

  snd_pcm_t* pcm_;
  int wake_;  // an eventfd: written to stop the thread
  int frequency_;
  int channels_;
  long bufferFrames_;  // what the device holds when full
  long refillFrames_;  // what it wants before it wakes the thread
  std::vector<pollfd> descriptors_;  // the stop event first, then the device's
  std::atomic<bool> playing_{false};
  std::thread thread_;
};

}  // namespace platform::alsa
