#pragma once
// A RIFF WAVE file (PCM or Microsoft ADPCM) as 16-bit samples, as a sound device takes them.
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct PcmSound {
  int frequency = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// False when the bytes are no WAVE file or cannot be decoded.
bool DecodeWave(std::span<const std::uint8_t> wave, PcmSound& out);

}  // namespace platform
