/*
 * Turns the bytes of a RIFF WAVE file into interleaved 16-bit samples. FindChunks walks the chunk
 * list and keeps the spans of the last "fmt " and "data" chunks it meets. DecodeWave then takes
 * one of two paths. 16-bit PCM data is copied straight into the samples. Any other format goes to
 * an ACM stream, opened from the file's own format to 16-bit PCM of the same channels and rate,
 * which converts the whole data chunk in one call. Each failure returns a WaveResult carrying a
 * reason text.
 */
#include "platform/WaveDecode.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <cstring>

namespace platform {
namespace {

// Little-endian, as RIFF stores its numbers: the bytes 10 00 00 00 read as 16.
std::uint32_t Read32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Views into the caller's bytes, valid only while those bytes are.
struct Chunks {
  std::span<const std::uint8_t> format;
  std::span<const std::uint8_t> data;
};

// Checks the 12-byte header ("RIFF", a size it ignores, "WAVE"), then visits each chunk by its
// 8-byte header: a four-letter id and a 32-bit body size.
bool FindChunks(std::span<const std::uint8_t> wave, Chunks& chunks) {
  if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 || std::memcmp(wave.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  for (std::size_t at = 12; at + 8 <= wave.size();) {
    const std::uint32_t size = Read32(wave.data() + at + 4);
    // A body that runs past the end fails the whole file rather than being cut short.
    if (size > wave.size() - at - 8) return false;
    const auto body = wave.subspan(at + 8, size);
    if (std::memcmp(wave.data() + at, "fmt ", 4) == 0) chunks.format = body;
    if (std::memcmp(wave.data() + at, "data", 4) == 0) chunks.data = body;
    // An odd-sized body is followed by a pad byte, so a 5-byte chunk moves the walk on by 8 + 5 +
    // 1 = 14. A chunk header that no longer fits in the remaining bytes ends the walk.
    at += 8 + size + (size & 1);
  }
  // 16 bytes is the smallest format body, the PCM one without cbSize; the reads of the format
  // below rely on at least that much.
  return chunks.format.size() >= 16 && !chunks.data.empty();
}

// Owns an ACM conversion stream, which is closed only when acmStreamOpen succeeded; the open
// result is kept for Open to report.
class AcmStream {
 public:
  AcmStream(WAVEFORMATEX* from, WAVEFORMATEX* to)
      : result_(acmStreamOpen(&stream_, nullptr, from, to, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME)) {}
  ~AcmStream() {
    if (result_ == MMSYSERR_NOERROR) acmStreamClose(stream_, 0);
  }
  AcmStream(const AcmStream&) = delete;
  AcmStream& operator=(const AcmStream&) = delete;
  bool Open() const { return result_ == MMSYSERR_NOERROR; }
  HACMSTREAM Get() const { return stream_; }

 private:
  HACMSTREAM stream_ = nullptr;
  MMRESULT result_;
};

}  // namespace

WaveResult DecodeWave(std::span<const std::uint8_t> wave) {
  Chunks chunks;
  if (!FindChunks(wave, chunks)) {
    return WaveResult::Failure("not a RIFF WAVE file with a format and data");
  }
  // The format as the file has it, with its extra bytes (an ADPCM format's coefficients).
  std::vector<std::uint8_t> formatBytes(std::max<std::size_t>(chunks.format.size(), sizeof(WAVEFORMATEX)));
  std::memcpy(formatBytes.data(), chunks.format.data(), chunks.format.size());
  auto* from = reinterpret_cast<WAVEFORMATEX*>(formatBytes.data());
  // Where the body is shorter than WAVEFORMATEX, cbSize states that no extra format bytes follow,
  // so the codec reads none past the copy.
  if (chunks.format.size() < sizeof(WAVEFORMATEX)) from->cbSize = 0;
  if (from->nChannels == 0 || from->nSamplesPerSec == 0) {
    return WaveResult::Failure("a WAVE format without channels or rate");
  }
  PcmSound sound;
  sound.frequency = static_cast<int>(from->nSamplesPerSec);
  sound.channels = from->nChannels;
  // 16-bit PCM needs no codec: the data bytes are the samples, and the halving drops an odd
  // trailing byte.
  if (from->wFormatTag == WAVE_FORMAT_PCM && from->wBitsPerSample == 16) {
    sound.samples.resize(chunks.data.size() / 2);
    std::memcpy(sound.samples.data(), chunks.data.data(), sound.samples.size() * 2);
    return sound;
  }
  WAVEFORMATEX to{};
  to.wFormatTag = WAVE_FORMAT_PCM;
  to.nChannels = from->nChannels;
  to.nSamplesPerSec = from->nSamplesPerSec;
  to.wBitsPerSample = 16;
  // The target block holds one 16-bit sample per channel: stereo at 44100 Hz gives nBlockAlign 4
  // and 176400 bytes a second.
  to.nBlockAlign = static_cast<WORD>(to.nChannels * 2);
  to.nAvgBytesPerSec = to.nSamplesPerSec * to.nBlockAlign;
  AcmStream stream(from, &to);
  if (!stream.Open()) {
    return WaveResult::Failure("no codec of this system decodes the WAVE format " + std::to_string(from->wFormatTag));
  }
  const DWORD sourceSize = static_cast<DWORD>(chunks.data.size());
  DWORD targetSize = 0;
  // Asks the codec how much output the whole data chunk can yield; a size of zero counts as
  // failure, so the target buffer is never empty.
  if (acmStreamSize(stream.Get(), sourceSize, &targetSize, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR ||
      targetSize == 0) {
    return WaveResult::Failure("the codec cannot size the decoded sound");
  }
  // The source is copied because the stream header takes a non-const pointer.
  std::vector<BYTE> source(chunks.data.begin(), chunks.data.end());
  std::vector<BYTE> target(targetSize);
  ACMSTREAMHEADER header{};
  header.cbStruct = sizeof(header);
  header.pbSrc = source.data();
  header.cbSrcLength = sourceSize;
  header.pbDst = target.data();
  header.cbDstLength = targetSize;
  if (acmStreamPrepareHeader(stream.Get(), &header, 0) != MMSYSERR_NOERROR) {
    return WaveResult::Failure("the codec refuses the sound");
  }
  // START and END convert the data as one complete stream; BLOCKALIGN converts only whole source
  // blocks.
  const MMRESULT converted =
      acmStreamConvert(stream.Get(), &header, ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END);
  // The used length is read before unpreparing, and the header is unprepared even when the
  // conversion failed.
  const DWORD used = header.cbDstLengthUsed;
  acmStreamUnprepareHeader(stream.Get(), &header, 0);
  if (converted != MMSYSERR_NOERROR || used == 0) {
    return WaveResult::Failure("the codec cannot decode the sound");
  }
  // Only the bytes the codec wrote become samples, which may be fewer than the size it estimated.
  sound.samples.resize(used / 2);
  std::memcpy(sound.samples.data(), target.data(), sound.samples.size() * 2);
  return sound;
}

}  // namespace platform
