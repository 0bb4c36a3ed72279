#pragma once
// A RIFF WAVE file (PCM or Microsoft ADPCM) as 16-bit samples, as a sound device takes them.
// Each system decodes with its own means (SDL's loader; Windows' audio codecs).
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct PcmSound {
  int frequency = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

class [[nodiscard]] WaveResult {
 public:
  WaveResult(PcmSound sound) : outcome_(std::in_place_index<0>, std::move(sound)) {}
  static WaveResult Failure(std::string why) { return WaveResult(std::move(why)); }

  bool Ok() const { return outcome_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  // The sound; only when Ok.
  PcmSound Sound() && { return std::get<0>(std::move(outcome_)); }
  const PcmSound& Sound() const& { return std::get<0>(outcome_); }
  // Why there is no sound; only when not Ok.
  const std::string& Error() const { return std::get<1>(outcome_); }

 private:
  explicit WaveResult(std::string why) : outcome_(std::in_place_index<1>, std::move(why)) {}

  std::variant<PcmSound, std::string> outcome_;
};

WaveResult DecodeWave(std::span<const std::uint8_t> wave);

}  // namespace platform
