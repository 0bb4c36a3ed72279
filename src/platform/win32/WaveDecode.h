#pragma once
// A RIFF WAVE file (PCM, or Microsoft ADPCM through the system's audio codecs) as 16-bit
// samples.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::win32 {

struct PcmSound {
  int frequency = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// False with the reason in `error` when the bytes are no WAVE file or cannot be decoded.
bool DecodeWave(std::span<const std::uint8_t> wave, PcmSound& out, std::string& error);

}  // namespace platform::win32
