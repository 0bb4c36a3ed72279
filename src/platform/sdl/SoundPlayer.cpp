#include "platform/SoundPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/Resources.h"
#include "platform/SampleLoop.h"
#include "platform/StandardError.h"
#include "platform/sdl/QuietAudioLibraries.h"

namespace platform {

namespace {

// The audio thread wakes once a buffer, and closing the device waits for the buffer in
// progress: the largest power of two that lasts no more than a tenth of a second keeps both
// small (about ten wake-ups a second, and a prompt exit).
Uint16 BufferFrames(int frequency) {
  Uint16 frames = 256;
  while (frames < 32768 && (frames * 2) * 10 <= frequency) frames = static_cast<Uint16>(frames * 2);
  return frames;
}

}  // namespace

struct SoundPlayer::Device {
  explicit Device(const std::atomic<std::uint32_t>& gain) : gain_(gain) {}
  ~Device() { Close(); }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool OpenDevice(int frequency, int channels);
  // Says once on standard error that the run is silent; false.
  bool SaySilent();
  void Close();
  // Closes the device on a thread of its own: SDL lets its last buffers drain first.
  void Release();
  void JoinCloser();
  static void Fill(void* user, std::uint8_t* stream, int length);

  const std::atomic<std::uint32_t>& gain_;
  bool audioStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  int deviceFrequency_ = 0;
  int deviceChannels_ = 0;
  std::vector<std::int16_t> samples_;  // interleaved, as the device takes them
  std::size_t position_ = 0;           // guarded by the device lock
  bool playing_ = false;               // guarded by the device lock
  bool saidSilent_ = false;
  std::shared_ptr<void> quietAudio_;  // keeps the audio libraries' own reports off standard error
  std::thread closer_;                // closes a released device
};

SoundPlayer::SoundPlayer() : device_(std::make_unique<Device>(gain_)) {}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Device::SaySilent() {
  if (!saidSilent_) {
    LogLine(std::string("no sound device can be opened (") + SDL_GetError() + "); the run is silent");
    saidSilent_ = true;
  }
  return false;
}

void SoundPlayer::Device::JoinCloser() {
  if (closer_.joinable()) closer_.join();
}

void SoundPlayer::Device::Release() {
  if (device_ == 0) return;
  JoinCloser();
  closer_ = std::thread([device = device_] { SDL_CloseAudioDevice(device); });
  device_ = 0;
}

void SoundPlayer::Device::Close() {
  JoinCloser();
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (audioStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
  }
}

bool SoundPlayer::Device::OpenDevice(int frequency, int channels) {
  if (device_ != 0 && (frequency == 0 || (frequency == deviceFrequency_ && channels == deviceChannels_))) {
    return true;
  }
  JoinCloser();  // one device at a time
  if (!audioStarted_) {
    if (!quietAudio_) quietAudio_ = QuietAudioLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SaySilent();
    audioStarted_ = true;
  }
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = frequency != 0 ? frequency : 11025;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(channels != 0 ? channels : 2);
  wanted.samples = BufferFrames(wanted.freq);
  wanted.callback = &Device::Fill;
  wanted.userdata = this;
  // The device takes our format; SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) return SaySilent();
  deviceFrequency_ = wanted.freq;
  deviceChannels_ = wanted.channels;
  return true;
}

bool SoundPlayer::SetMasterVolume(std::uint32_t level) {
  gain_ = std::min<std::uint32_t>(level, 65535);
  return device_->OpenDevice(0, 0);
}

bool SoundPlayer::PlayLoop(std::string_view name) { return PlayLoopFromBytes(FindResource(name)); }

bool SoundPlayer::PlayLoopFromBytes(std::span<const std::uint8_t> bytes) {
  Purge();
  if (bytes.empty()) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // SDL decodes Microsoft ADPCM (and plain PCM) to 16-bit samples.
  if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length) == nullptr) return false;
  SDL_AudioCVT convert{};
  const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      spec.channels, spec.freq);
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(length) * std::max(convert.len_mult, 1));
  std::memcpy(converted.data(), buffer, length);
  SDL_FreeWAV(buffer);
  std::size_t bytesOut = length;
  if (built > 0) {
    convert.buf = converted.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) return false;
    bytesOut = static_cast<std::size_t>(convert.len_cvt);
  } else if (built < 0) {
    return false;
  }
  Device& device = *device_;
  if (!device.OpenDevice(spec.freq, spec.channels)) return false;
  SDL_LockAudioDevice(device.device_);
  device.samples_.assign(reinterpret_cast<const std::int16_t*>(converted.data()),
                         reinterpret_cast<const std::int16_t*>(converted.data()) + bytesOut / 2);
  device.position_ = 0;
  device.playing_ = !device.samples_.empty();
  SDL_UnlockAudioDevice(device.device_);
  SDL_PauseAudioDevice(device.device_, 0);
  return device.playing_;
}

void SoundPlayer::Purge() {
  Device& device = *device_;
  if (device.device_ == 0) return;
  SDL_LockAudioDevice(device.device_);
  device.playing_ = false;
  device.position_ = 0;
  SDL_UnlockAudioDevice(device.device_);
  SDL_PauseAudioDevice(device.device_, 1);
}

void SoundPlayer::Release() {
  Purge();
  device_->Release();
}

bool SoundPlayer::Playing() const {
  const Device& device = *device_;
  if (device.device_ == 0) return false;
  SDL_LockAudioDevice(device.device_);
  const bool playing = device.playing_;
  SDL_UnlockAudioDevice(device.device_);
  return playing;
}

// The audio thread: the samples in a loop that wraps without a gap, scaled by the gain.
void SoundPlayer::Device::Fill(void* user, std::uint8_t* stream, int length) {
  auto& self = *static_cast<Device*>(user);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t count = static_cast<std::size_t>(length) / 2;
  if (!self.playing_) {
    std::fill_n(out, count, std::int16_t{0});
    return;
  }
  FillFromLoop(self.samples_, self.position_, self.gain_.load(), out, count);
}

}  // namespace platform
