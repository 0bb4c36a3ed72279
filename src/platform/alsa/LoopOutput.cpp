#include "platform/alsa/LoopOutput.h"

#include <alsa/asoundlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/SampleLoop.h"

namespace platform::alsa {
namespace {

// A quarter to half a second queued keeps the thread's wake-ups to about four a second and
// rides out a busy machine; stopping drops it, so it does not delay the end of a run.
constexpr unsigned kLatencyMicroseconds = 500000;

extern "C" void DiscardAlsaReport(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<LoopOutput> LoopOutput::Open(int frequency, int channels, std::string& error) {
  // ALSA's library reports every failure (no card, no "default" device) on standard error, where
  // the screensaver daemons copy it into their logs; the player says what matters once, itself.
  snd_lib_error_set_handler(&DiscardAlsaReport);
  snd_pcm_t* pcm = nullptr;
  int result = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (result < 0) {
    error = snd_strerror(result);
    return nullptr;
  }
  std::unique_ptr<snd_pcm_t, decltype(&snd_pcm_close)> opened(pcm, &snd_pcm_close);
  // ALSA converts the rate where the hardware wants another.
  result = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(channels),
                              static_cast<unsigned>(frequency), 1, kLatencyMicroseconds);
  snd_pcm_uframes_t buffer = 0;
  snd_pcm_uframes_t period = 0;
  if (result >= 0) result = snd_pcm_get_params(pcm, &buffer, &period);
  // The thread wakes when half the buffer has played, and the device starts once it is full.
  const snd_pcm_uframes_t refill = std::max(period, buffer / 2);
  snd_pcm_sw_params_t* software = nullptr;
  if (result >= 0) result = snd_pcm_sw_params_malloc(&software);
  if (result >= 0) {
    result = snd_pcm_sw_params_current(pcm, software);
    if (result >= 0) result = snd_pcm_sw_params_set_avail_min(pcm, software, refill);
    if (result >= 0) result = snd_pcm_sw_params_set_start_threshold(pcm, software, buffer);
    if (result >= 0) result = snd_pcm_sw_params(pcm, software);
    snd_pcm_sw_params_free(software);
  }
  if (result < 0) {
    error = snd_strerror(result);
    return nullptr;
  }
  const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    error = snd_strerror(-errno);
    return nullptr;
  }
  return std::unique_ptr<LoopOutput>(new LoopOutput(opened.release(), wake, frequency, channels,
                                                    static_cast<long>(buffer), static_cast<long>(refill)));
}

LoopOutput::LoopOutput(snd_pcm_t* pcm, int wake, int frequency, int channels, long bufferFrames, long refillFrames)
    : pcm_(pcm),
      wake_(wake),
      frequency_(frequency),
      channels_(channels),
      bufferFrames_(bufferFrames),
      refillFrames_(refillFrames),
      chunk_(static_cast<std::size_t>(refillFrames * channels)) {}

LoopOutput::~LoopOutput() {
  Stop();
  snd_pcm_close(pcm_);
  close(wake_);
}

bool LoopOutput::Play(std::vector<std::int16_t> samples, const std::atomic<std::uint32_t>& gain) {
  Stop();
  if (samples.empty()) return false;
  samples_ = std::move(samples);
  position_ = 0;
  gain_ = &gain;
  if (snd_pcm_prepare(pcm_) < 0) return false;
  const int count = snd_pcm_poll_descriptors_count(pcm_);
  descriptors_.assign(static_cast<std::size_t>(1 + std::max(count, 0)), pollfd{});
  descriptors_[0] = {wake_, POLLIN, 0};
  if (count > 0 && snd_pcm_poll_descriptors(pcm_, descriptors_.data() + 1, static_cast<unsigned>(count)) < 0) {
    return false;
  }
  playing_ = true;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void LoopOutput::Stop() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    thread_.join();
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
    // What the device still holds is thrown away: the sound ends now.
    snd_pcm_drop(pcm_);
  }
  playing_ = false;
}

void LoopOutput::Run() {
  bool pacedByClock = false;
  for (;;) {
    snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
    if (pacedByClock) room = std::min<snd_pcm_sframes_t>(room, refillFrames_);
    long given = 0;
    while (room >= 0 && given < room) {
      const long written = Write(room - given);
      if (written <= 0) room = written;
      given += std::max(written, 0L);
    }
    // An underrun, or the machine suspended: start again from an empty buffer.
    if (room < 0 && room != -EAGAIN) {
      if (snd_pcm_recover(pcm_, static_cast<int>(room), 1) < 0) break;
      continue;
    }
    if (given > 0 && snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
    // A device that swallows whatever it is given at once (ALSA's null device, a file) cannot be
    // waited for: the thread paces it by the clock instead, a refill at a time.
    const snd_pcm_sframes_t left = snd_pcm_avail_update(pcm_);
    pacedByClock = given == 0 || left < 0 || left > bufferFrames_ / 2;
    if (!Wait(!pacedByClock)) return;
  }
  // The device failed for good: the run goes on silent.
  playing_ = false;
}

long LoopOutput::Write(long frames) {
  const long count = std::min(frames, refillFrames_);
  const auto samples = static_cast<std::size_t>(count * channels_);
  FillFromLoop(samples_, position_, gain_->load(), chunk_.data(), samples);
  const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, chunk_.data(), static_cast<snd_pcm_uframes_t>(count));
  // What the device did not take is given again next time, so the loop goes on without a jump.
  const auto unwritten = static_cast<std::size_t>((count - std::max<long>(written, 0)) * channels_);
  position_ = (position_ + samples_.size() - unwritten % samples_.size()) % samples_.size();
  return written;
}

bool LoopOutput::Wait(bool onDevice) {
  const auto count = static_cast<nfds_t>(onDevice ? descriptors_.size() : 1);
  const int timeout = onDevice ? -1 : static_cast<int>(refillFrames_ * 1000 / frequency_);
  for (pollfd& descriptor : descriptors_) descriptor.revents = 0;
  if (poll(descriptors_.data(), count, timeout) < 0 && errno != EINTR) {
    playing_ = false;
    return false;
  }
  if ((descriptors_[0].revents & POLLIN) != 0) return false;
  if (onDevice) {
    // Some devices only make sense of their descriptors' events when asked.
    unsigned short events = 0;
    snd_pcm_poll_descriptors_revents(pcm_, descriptors_.data() + 1, static_cast<unsigned>(count - 1), &events);
  }
  return true;
}

}  // namespace platform::alsa
