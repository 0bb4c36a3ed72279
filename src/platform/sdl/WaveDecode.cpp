#include "platform/WaveDecode.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

bool DecodeWave(std::span<const std::uint8_t> wave, PcmSound& out) {
  out = PcmSound{};
  if (wave.empty()) return false;
  // SDL decodes Microsoft ADPCM (and plain PCM) without its audio output being started.
  SDL_RWops* stream = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length) == nullptr) return false;
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> decoded(buffer, &SDL_FreeWAV);
  SDL_AudioCVT convert{};
  const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      spec.channels, spec.freq);
  if (built < 0) return false;
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(length) * std::max(convert.len_mult, 1));
  std::memcpy(converted.data(), buffer, length);
  std::size_t bytesOut = length;
  if (built > 0) {
    convert.buf = converted.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) return false;
    bytesOut = static_cast<std::size_t>(convert.len_cvt);
  }
  out.frequency = spec.freq;
  out.channels = spec.channels;
  const auto* samples = reinterpret_cast<const std::int16_t*>(converted.data());
  out.samples.assign(samples, samples + bytesOut / 2);
  return true;
}

}  // namespace platform
