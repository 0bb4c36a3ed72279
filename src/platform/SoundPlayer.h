#pragma once
// The program's own sound output: an embedded WAVE played asynchronously in a seamless loop,
// stopped on purge, at a master gain of its own (0 to 65535, as the mixer's scale). The
// system-wide volume is never touched. Without an audio device everything is silent and the
// calls say so.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts the embedded WAVE `name` looping (replacing what plays); false without a device or
  // with data that cannot be decoded.
  bool PlayLoop(std::string_view name);
  // The same with the bytes of a RIFF WAVE file (PCM or Microsoft ADPCM).
  bool PlayLoopFromBytes(std::span<const std::uint8_t> wave);
  // Stops the sound at once.
  void Purge();
  // Stops the sound and gives the device back on a thread of its own: the device's thread
  // lets its last buffers drain before it ends, and the rest of the run's end goes on
  // meanwhile. The destructor waits for it; a later PlayLoop opens a device again.
  void Release();
  bool Playing() const;

  // The master gain; false when no audio device can be opened.
  bool SetMasterVolume(std::uint32_t level);
  std::uint32_t MasterVolume() const { return gain_.load(); }

 private:
  bool OpenDevice(int frequency, int channels);
  // Says once on standard error that the run is silent; false.
  bool SaySilent();
  void Close();
  void JoinCloser();
  static void Fill(void* user, std::uint8_t* stream, int length);

  bool audioStarted_ = false;
  std::uint32_t device_ = 0;
  int deviceFrequency_ = 0;
  int deviceChannels_ = 0;
  std::vector<std::int16_t> samples_;  // interleaved, as the device takes them
  std::size_t position_ = 0;           // guarded by the device lock
  bool playing_ = false;               // guarded by the device lock
  std::atomic<std::uint32_t> gain_{65535};
  bool saidSilent_ = false;
  std::shared_ptr<void> quietAudio_;  // keeps the audio libraries' own reports off standard error
  std::thread closer_;                // closes a released device
};

}  // namespace platform
