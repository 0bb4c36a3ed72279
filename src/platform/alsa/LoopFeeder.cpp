#include "platform/alsa/LoopFeeder.h"

#include <algorithm>
#include <cerrno>

#include "platform/SampleLoop.h"

namespace platform {

LoopFeeder::LoopFeeder(std::vector<std::int16_t> samples, int channels, long bufferFrames, long refillFrames,
                       const std::atomic<std::uint32_t>& gain)
    : samples_(std::move(samples)),
      channels_(channels),
      bufferFrames_(bufferFrames),
      refillFrames_(refillFrames),
      gain_(gain),
      chunk_(static_cast<std::size_t>(refillFrames * channels)) {}

NextWake LoopFeeder::Refill(PcmSink& sink) {
  // One recovery a wake: a device that fails again at once is tried again a refill later.
  for (bool recovered = false;; recovered = true) {
    long room = sink.Room();
    // Paced by the clock, a refill is what has played since the last one.
    if (pacedByClock_) room = std::min(room, refillFrames_);
    long given = 0;
    while (room >= 0 && given < room) {
      const long written = Write(sink, room - given);
      if (written <= 0) room = written == 0 ? -EAGAIN : written;
      given += std::max(written, 0L);
    }
    // An underrun, or the machine suspended: start again from an empty buffer.
    if (room < 0 && room != -EAGAIN) {
      if (!sink.Recover(room)) return NextWake::kNever;
      pacedByClock_ = false;
      if (recovered) return NextWake::kClock;
      continue;
    }
    if (given > 0) sink.Start();
    // A device that swallows whatever it is given at once (ALSA's null device, a file) cannot be
    // waited for: the thread paces it by the clock instead, a refill at a time.
    const long left = sink.Room();
    pacedByClock_ = given == 0 || left < 0 || left > bufferFrames_ / 2;
    return pacedByClock_ ? NextWake::kClock : NextWake::kDevice;
  }
}

long LoopFeeder::Write(PcmSink& sink, long frames) {
  const long count = std::min(frames, refillFrames_);
  FillFromLoop(samples_, position_, gain_.load(), chunk_.data(), static_cast<std::size_t>(count * channels_));
  const long written = sink.Write(chunk_.data(), count);
  // What the device did not take is given again next time, so the loop goes on without a jump.
  const auto unwritten = static_cast<std::size_t>((count - std::max(written, 0L)) * channels_);
  if (!samples_.empty()) position_ = (position_ + samples_.size() - unwritten % samples_.size()) % samples_.size();
  return written;
}

}  // namespace platform
