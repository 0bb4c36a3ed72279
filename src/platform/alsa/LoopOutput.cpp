#include "platform/alsa/LoopOutput.h"

#include <alsa/asoundlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::alsa {
namespace {

// Half a second to a second queued keeps the thread's wake-ups to about two a second and
// rides out a busy machine; stopping drops it, so it does not delay the end of a run. The gain
// is applied as samples are queued, and a run sets it once, before it plays.
constexpr unsigned kLatencyMicroseconds = 1000000;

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
  return std::make_unique<LoopOutput>(Opened{}, opened.release(), wake, frequency, channels, static_cast<long>(buffer),
                                      static_cast<long>(refill));
}

LoopOutput::LoopOutput(Opened, snd_pcm_t* pcm, int wake, int frequency, int channels, long bufferFrames,
                       long refillFrames)
    : pcm_(pcm),
      wake_(wake),
      frequency_(frequency),
      channels_(channels),
      bufferFrames_(bufferFrames),
      refillFrames_(refillFrames) {}

LoopOutput::~LoopOutput() {
  Stop();
  snd_pcm_close(pcm_);
  close(wake_);
}

bool LoopOutput::Play(std::vector<std::int16_t> samples, const std::atomic<std::uint32_t>& gain) {
  Stop();
  if (samples.empty() || snd_pcm_prepare(pcm_) < 0) return false;
  const int count = snd_pcm_poll_descriptors_count(pcm_);
  descriptors_.assign(static_cast<std::size_t>(1 + std::max(count, 0)), pollfd{});
  descriptors_[0] = {wake_, POLLIN, 0};
  if (count > 0 && snd_pcm_poll_descriptors(pcm_, descriptors_.data() + 1, static_cast<unsigned>(count)) < 0) {
    return false;
  }
  playing_ = true;
  thread_ = std::thread(&LoopOutput::Run, this,
                        LoopFeeder(std::move(samples), channels_, bufferFrames_, refillFrames_, gain));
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

void LoopOutput::Run(LoopFeeder feeder) {
  for (;;) {
    const NextWake next = feeder.Refill(*this);
    if (next == NextWake::kNever) break;
    if (!Wait(next == NextWake::kDevice)) return;
  }
  // The device failed for good: the run goes on silent.
  playing_ = false;
}

long LoopOutput::Room() { return snd_pcm_avail_update(pcm_); }

long LoopOutput::Write(const std::int16_t* samples, long frames) {
  return snd_pcm_writei(pcm_, samples, static_cast<snd_pcm_uframes_t>(frames));
}

bool LoopOutput::Recover(long error) { return snd_pcm_recover(pcm_, static_cast<int>(error), 1) >= 0; }

void LoopOutput::Start() {
  if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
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
