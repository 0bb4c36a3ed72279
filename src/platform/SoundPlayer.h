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
  // Stops the sound at once and gives the device back, without waiting for the sound it still
  // holds; a later PlayLoop opens a device again.
  void Release();
  bool Playing() const;

  // The master gain; false when no audio device can be opened.
  bool SetMasterVolume(std::uint32_t level);
  std::uint32_t MasterVolume() const { return gain_.load(); }

 private:
  std::atomic<std::uint32_t> gain_{65535};
  // The backend's device and what it plays; it reads the gain.
  struct Device;
  std::unique_ptr<Device> device_;
};

}  // namespace platform
