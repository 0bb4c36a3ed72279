/*
 * Plays one looping sound at a time on ALSA's default device. The device stays open between sounds
 * and is reopened only for a different rate or channel count. Each new loop stops the previous one
 * first, and a device that cannot be opened leaves the run silent, said once.
 */
#include "platform/SoundPlayer.h"

#include <algorithm>
#include <string>

#include "platform/StandardError.h"
#include "platform/WaveDecode.h"
#include "platform/alsa/LoopOutput.h"

namespace platform {

struct SoundPlayer::Device {
  // Keeps the open device when it already takes this format (0: any); false without one, said
  // once on standard error.
  bool Open(int frequency, int channels);

  std::unique_ptr<alsa::LoopOutput> output;
  bool saidSilent = false;
};

bool SoundPlayer::Device::Open(int frequency, int channels) {
  // A format of 0, as SetMasterVolume asks, takes whatever device is open; otherwise both the rate
  // and the channel count must match.
  if (output && (frequency == 0 || (frequency == output->Frequency() && channels == output->Channels()))) {
    return true;
  }
  output.reset();  // one device at a time
  std::string error;
  // With no format asked for, the device opens at 11025 Hz in stereo.
  output = alsa::LoopOutput::Open(frequency != 0 ? frequency : 11025, channels != 0 ? channels : 2, error);
  if (output) return true;
  if (!saidSilent) {
    LogLine("no sound device can be opened (" + error + "); the run is silent");
    saidSilent = true;
  }
  return false;
}

SoundPlayer::SoundPlayer() : device_(std::make_unique<Device>()) {}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::SetMasterVolume(std::uint32_t level) {
  gain_ = std::min<std::uint32_t>(level, 65535);
  return device_->Open(0, 0);
}

bool SoundPlayer::PlayLoopFromBytes(std::span<const std::uint8_t> wave) {
  // The old loop stops even when the new sound fails to decode, so a bad file ends in silence.
  Purge();
  WaveResult decoded = DecodeWave(wave);
  if (!decoded) return false;
  PcmSound sound = std::move(decoded).Sound();
  if (!device_->Open(sound.frequency, sound.channels)) return false;
  return device_->output->Play(std::move(sound.samples), gain_);
}

void SoundPlayer::Purge() {
  if (device_->output) device_->output->Stop();
}

void SoundPlayer::Release() { device_->output.reset(); }

bool SoundPlayer::Playing() const { return device_->output && device_->output->Playing(); }

}  // namespace platform
