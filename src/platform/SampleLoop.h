#pragma once
// The looping sound's samples as an audio device takes them: the loop wraps to its start
// without a gap, every sample scaled by the master gain (0 to 65535).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Writes `count` samples from `position` on into `out`, advancing `position`; silence when there
// is nothing to play.
inline void FillFromLoop(const std::vector<std::int16_t>& samples, std::size_t& position, std::uint32_t gain,
                         std::int16_t* out, std::size_t count) {
  if (samples.empty()) {
    for (std::size_t i = 0; i < count; ++i) out[i] = 0;
    return;
  }
  const std::int64_t scale = gain > 65535 ? 65535 : gain;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<std::int16_t>(samples[position] * scale / 65535);
    if (++position == samples.size()) position = 0;
  }
}

}  // namespace platform
