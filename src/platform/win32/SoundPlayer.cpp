// The looping sound through waveOut: a stream of our own (the system's volume is left alone),
// fed from a thread that refills each buffer the device hands back, so the loop has no gap.
#include "platform/SoundPlayer.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/SampleLoop.h"
#include "platform/WaveDecode.h"

namespace platform {
namespace {

constexpr int kBuffers = 4;
constexpr std::size_t kFramesPerBuffer = 2048;
constexpr int kDefaultFrequency = 11025;
constexpr int kDefaultChannels = 2;

}  // namespace

struct SoundPlayer::Device {
  explicit Device(const std::atomic<std::uint32_t>& gain) : gain_(gain) {}
  ~Device() { Close(); }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Opens the device for this format (0: any, the one open or the default); false without one.
  bool Open(int frequency, int channels);
  void Close();
  void Play(std::vector<std::int16_t> samples);
  void Stop();
  bool Playing() {
    std::lock_guard lock(mutex_);
    return playing_;
  }

 private:
  void Feed();
  // Fills buffer `index` from the loop and hands it to the device; under the lock.
  void Queue(int index);

  const std::atomic<std::uint32_t>& gain_;
  HWAVEOUT wave_ = nullptr;
  HANDLE done_ = nullptr;  // set by the device whenever it hands a buffer back
  int frequency_ = 0;
  int channels_ = 0;
  std::mutex mutex_;
  std::vector<std::int16_t> samples_;
  std::size_t position_ = 0;
  bool playing_ = false;
  std::array<std::vector<std::int16_t>, kBuffers> buffers_;
  std::array<WAVEHDR, kBuffers> headers_{};
  std::array<bool, kBuffers> queued_{};
  std::thread feeder_;
  bool quit_ = false;  // under the lock
};

bool SoundPlayer::Device::Open(int frequency, int channels) {
  if (wave_ != nullptr && (frequency == 0 || (frequency == frequency_ && channels == channels_))) return true;
  Close();
  frequency_ = frequency != 0 ? frequency : kDefaultFrequency;
  channels_ = channels != 0 ? channels : kDefaultChannels;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels_);
  format.nSamplesPerSec = static_cast<DWORD>(frequency_);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(channels_ * 2);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (done_ == nullptr) return false;
  if (waveOutOpen(&wave_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) !=
      MMSYSERR_NOERROR) {
    wave_ = nullptr;
    CloseHandle(done_);
    done_ = nullptr;
    return false;
  }
  for (int i = 0; i < kBuffers; ++i) {
    buffers_[i].assign(kFramesPerBuffer * static_cast<std::size_t>(channels_), 0);
    headers_[i] = WAVEHDR{};
    headers_[i].lpData = reinterpret_cast<LPSTR>(buffers_[i].data());
    headers_[i].dwBufferLength = static_cast<DWORD>(buffers_[i].size() * 2);
    waveOutPrepareHeader(wave_, &headers_[i], sizeof(WAVEHDR));
    queued_[i] = false;
  }
  quit_ = false;
  feeder_ = std::thread([this] { Feed(); });
  return true;
}

void SoundPlayer::Device::Close() {
  if (wave_ == nullptr) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    playing_ = false;
  }
  SetEvent(done_);
  feeder_.join();
  waveOutReset(wave_);
  for (WAVEHDR& header : headers_) waveOutUnprepareHeader(wave_, &header, sizeof(WAVEHDR));
  waveOutClose(wave_);
  CloseHandle(done_);
  wave_ = nullptr;
  done_ = nullptr;
}

void SoundPlayer::Device::Queue(int index) {
  FillFromLoop(samples_, position_, gain_.load(), buffers_[index].data(), buffers_[index].size());
  headers_[index].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
  queued_[index] = waveOutWrite(wave_, &headers_[index], sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

void SoundPlayer::Device::Feed() {
  for (;;) {
    WaitForSingleObject(done_, INFINITE);
    std::lock_guard lock(mutex_);
    if (quit_) return;
    for (int i = 0; i < kBuffers; ++i) {
      if (queued_[i] && (headers_[i].dwFlags & WHDR_DONE) != 0) queued_[i] = false;
      if (!queued_[i] && playing_) Queue(i);
    }
  }
}

void SoundPlayer::Device::Play(std::vector<std::int16_t> samples) {
  std::lock_guard lock(mutex_);
  samples_ = std::move(samples);
  position_ = 0;
  playing_ = !samples_.empty();
  if (!playing_) return;
  for (int i = 0; i < kBuffers; ++i) {
    if (!queued_[i]) Queue(i);
  }
}

void SoundPlayer::Device::Stop() {
  {
    std::lock_guard lock(mutex_);
    playing_ = false;
    position_ = 0;
  }
  // Hands every buffer back at once; the feeder does not queue them again.
  if (wave_ != nullptr) waveOutReset(wave_);
}

SoundPlayer::SoundPlayer() : device_(std::make_unique<Device>(gain_)) {}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::SetMasterVolume(std::uint32_t level) {
  gain_ = std::min<std::uint32_t>(level, 65535);
  return device_->Open(0, 0);
}

bool SoundPlayer::PlayLoopFromBytes(std::span<const std::uint8_t> wave) {
  Purge();
  if (wave.empty()) return false;
  WaveResult decoded = DecodeWave(wave);
  if (!decoded) return false;
  PcmSound sound = std::move(decoded).Sound();
  if (!device_->Open(sound.frequency, sound.channels)) return false;
  device_->Play(std::move(sound.samples));
  return device_->Playing();
}

void SoundPlayer::Purge() { device_->Stop(); }

// waveOutReset hands every buffer back at once: closing here does not hold up the run's end.
void SoundPlayer::Release() { device_->Close(); }

bool SoundPlayer::Playing() const { return device_->Playing(); }

}  // namespace platform
