/*
 * Decodes a WAVE file held in memory into interleaved 16-bit samples in the machine's byte order,
 * keeping its rate and channel count. SDL reads the file and converts the samples when they come
 * in another format. A failure to read or convert returns a failure that carries SDL's error text.
 */
#include "platform/WaveDecode.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

WaveResult DecodeWave(std::span<const std::uint8_t> wave) {
  if (wave.empty()) return WaveResult::Failure("no sound data");
  // SDL decodes Microsoft ADPCM (and plain PCM) without its audio output being started.
  SDL_RWops* stream = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &format, &buffer, &length) == nullptr) {
    return WaveResult::Failure(SDL_GetError());
  }
  // SDL_FreeWAV frees the decoded buffer on every return below, the failure returns included.
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> decoded(buffer, &SDL_FreeWAV);
  SDL_AudioCVT convert{};
  const int built = SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS,
                                      format.channels, format.freq);
  if (built < 0) return WaveResult::Failure(SDL_GetError());
  // Room for SDL's conversion in place: len_mult is how far it may grow the data, but the buffer
  // is never smaller than the decoded length. For example, a len_mult of 2 turns 1000 decoded
  // bytes into a 2000-byte buffer.
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(length) * std::max(convert.len_mult, 1));
  std::memcpy(converted.data(), buffer, length);
  std::size_t bytesOut = length;
  if (built > 0) {
    convert.buf = converted.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) return WaveResult::Failure(SDL_GetError());
    bytesOut = static_cast<std::size_t>(convert.len_cvt);
  }
  PcmSound sound;
  sound.frequency = format.freq;
  sound.channels = format.channels;
  const auto* samples = reinterpret_cast<const std::int16_t*>(converted.data());
  // Two bytes per sample, so an odd trailing byte is dropped.
  sound.samples.assign(samples, samples + bytesOut / 2);
  return sound;
}

}  // namespace platform
