#include "platform/PackedPixels.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int kMaxCount = 0xFFFF;  // a run or a count of pixels fills half a segment word
constexpr std::uint32_t kColour = 0xFFFFFF;

// Small pixels go in blocks of 16 held in 12 words, laid out so that four lanes of 32 bits
// unpack them without moving anything across lanes (SSE2 on every x86-64, NEON on ARM): word j
// of the first four holds pixel j and the low byte of pixel 4 + j, word j of the next four the
// rest of pixel 4 + j and the low half of pixel 8 + j, word j of the last four the rest of pixel
// 8 + j and pixel 12 + j.
constexpr int kBlockPixels = 16;
constexpr int kBlockWords = 12;
using Lanes = std::uint32_t __attribute__((vector_size(16)));

inline Lanes Load(const std::uint32_t* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

inline void Store(std::uint32_t* to, Lanes lanes) { std::memcpy(to, &lanes, sizeof lanes); }

void PutSmallBlock(std::uint32_t* block, const std::uint32_t* pixels, int count) {
  std::uint32_t p[kBlockPixels] = {};
  std::copy_n(pixels, count, p);
  for (int j = 0; j < 4; ++j) {
    block[j] = p[j] | p[4 + j] << 24;
    block[4 + j] = p[4 + j] >> 8 | p[8 + j] << 16;
    block[8 + j] = p[8 + j] >> 16 | p[12 + j] << 8;
  }
}

std::uint32_t SmallPixel(const std::uint32_t* blocks, int index) {
  const std::uint32_t* block = blocks + index / kBlockPixels * kBlockWords;
  const int j = index % 4;
  switch (index % kBlockPixels / 4) {
    case 0: return block[j] & kColour;
    case 1: return block[j] >> 24 | (block[4 + j] & 0xFFFF) << 8;
    case 2: return block[4 + j] >> 16 | (block[8 + j] & 0xFF) << 16;
    default: return block[8 + j] >> 8;
  }
}

void ExpandBlock(std::uint32_t* to, const std::uint32_t* block) {
  const Lanes a = Load(block);
  const Lanes b = Load(block + 4);
  const Lanes c = Load(block + 8);
  Store(to, a & kColour);
  Store(to + 4, a >> 24 | (b & 0xFFFF) << 8);
  Store(to + 8, b >> 16 | (c & 0xFF) << 16);
  Store(to + 12, c >> 8);
}

// Small pixels [index, index + count) of `blocks` to `to`; with `keyed`, pixels equal to `key`
// leave the target as it was.
void ExpandPixels(std::uint32_t* to, const std::uint32_t* blocks, int index, int count, bool keyed,
                  std::uint32_t key) {
  const int end = index + count;
  if (!keyed) {
    for (; index < end && index % kBlockPixels != 0; ++index) *to++ = SmallPixel(blocks, index);
    for (; index + kBlockPixels <= end; index += kBlockPixels, to += kBlockPixels) {
      ExpandBlock(to, blocks + index / kBlockPixels * kBlockWords);
    }
  }
  for (; index < end; ++index, ++to) {
    const std::uint32_t pixel = SmallPixel(blocks, index);
    if (!keyed || pixel != key) *to = pixel;
  }
}

const std::uint32_t* RowOf(const PixelView& view, int y) {
  return view.pixels + static_cast<std::ptrdiff_t>(y) * view.pitch;
}

// Where the run and the pixels after it end, from column `x` of a row of `width`.
struct Segment {
  int runEnd;
  int end;
};

Segment NextSegment(const std::uint32_t* row, int x, int width, std::uint32_t value) {
  while (x < width && row[x] == value) ++x;
  const int runEnd = x;
  while (x < width && row[x] != value) ++x;
  return {runEnd, x};
}

}  // namespace

std::size_t PackedPixels::PixelWords(int count) const {
  const auto pixels = static_cast<std::size_t>(count);
  return small_ ? (pixels + kBlockPixels - 1) / kBlockPixels * kBlockWords : pixels;
}

std::optional<PackedPixels> PackedPixels::Pack(const PixelView& view, bool small) {
  if (view.width <= 0 || view.height <= 0 || view.width > kMaxCount) return std::nullopt;
  const std::uint32_t value = view.pixels[0];
  const std::size_t flatWords = static_cast<std::size_t>(view.width) * view.height;
  // Every row costs a word at least: a surface too narrow for that to pay is never packed.
  const std::size_t leastWords = flatWords / 8 + static_cast<std::size_t>(view.height);
  if (leastWords >= flatWords) return std::nullopt;
  const std::size_t limit = flatWords - leastWords;
  // Counted first both ways, and given up as soon as neither can save enough.
  std::size_t words = 0;
  std::size_t smallWords = 0;
  bool colourOnly = true;
  const PackedPixels asSmall(0, 0, value, true);
  for (int y = 0; y < view.height; ++y) {
    const std::uint32_t* row = RowOf(view, y);
    for (int x = 0; x < view.width;) {
      const Segment segment = NextSegment(row, x, view.width, value);
      const int count = segment.end - segment.runEnd;
      words += 1 + static_cast<std::size_t>(count);
      smallWords += 1 + asSmall.PixelWords(count);
      colourOnly = colourOnly && std::none_of(row + segment.runEnd, row + segment.end,
                                              [](std::uint32_t pixel) { return pixel > kColour; });
      if (words > limit && (!small || !colourOnly || smallWords > limit)) return std::nullopt;
      x = segment.end;
    }
  }
  // Small pixels only where the runs do not already save a quarter: copying small ones costs
  // more, and short spans between runs cost the most.
  small = small && colourOnly && smallWords <= limit && words * 4 > flatWords * 3;
  PackedPixels packed(view.width, view.height, value, small);
  if (small) words = smallWords;
  packed.words_ = std::make_unique_for_overwrite<std::uint32_t[]>(words);
  packed.wordCount_ = words;
  packed.rowStarts_.reserve(static_cast<std::size_t>(view.height));
  std::uint32_t* word = packed.words_.get();
  for (int y = 0; y < view.height; ++y) {
    const std::uint32_t* row = RowOf(view, y);
    packed.rowStarts_.push_back(static_cast<std::uint32_t>(word - packed.words_.get()));
    for (int x = 0; x < view.width;) {
      const Segment segment = NextSegment(row, x, view.width, packed.value_);
      const int count = segment.end - segment.runEnd;
      *word++ = static_cast<std::uint32_t>(segment.runEnd - x) << 16 | static_cast<std::uint32_t>(count);
      if (small) {
        for (int i = 0; i < count; i += kBlockPixels) {
          PutSmallBlock(word + i / kBlockPixels * kBlockWords, row + segment.runEnd + i,
                        std::min(kBlockPixels, count - i));
        }
      } else {
        std::copy(row + segment.runEnd, row + segment.end, word);
      }
      word += packed.PixelWords(count);
      x = segment.end;
    }
  }
  return packed;
}

std::size_t PackedPixels::Bytes() const {
  return (wordCount_ + rowStarts_.capacity()) * sizeof(std::uint32_t) + sizeof(*this);
}

void PackedPixels::Unpack(const PixelView& target) const {
  Copy(target, 0, 0, 0, 0, width_, height_, false, 0);
}

void PackedPixels::Copy(const PixelView& target, int dx, int dy, int sx, int sy, int width, int height,
                        bool keyed, std::uint32_t key) const {
  // Keyed by the runs' own value, the runs are skipped and no pixel stored as itself is the key.
  const bool fillRuns = !keyed || key != value_;
  const bool testPixels = keyed && key != value_;
  const int end = sx + width;
  for (int row = 0; row < height; ++row) {
    const std::uint32_t* word = words_.get() + rowStarts_[static_cast<std::size_t>(sy + row)];
    const int ty = dy + row;
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(ty) * target.pitch + dx;
    for (int x = 0; x < end;) {
      const int runEnd = x + static_cast<int>(*word >> 16);
      const int count = static_cast<int>(*word & kMaxCount);
      const std::uint32_t* pixels = word + 1;
      word = pixels + PixelWords(count);
      if (fillRuns) {
        const int from = std::max(x, sx);
        const int to = std::min(runEnd, end);
        if (from < to) FillPixels(target, dx + from - sx, ty, to - from, 1, value_);
      }
      const int from = std::max(runEnd, sx);
      const int to = std::min(runEnd + count, end);
      if (from < to) {
        const int skip = from - runEnd;
        if (small_) {
          ExpandPixels(out + (from - sx), pixels, skip, to - from, testPixels, key);
        } else {
          const PixelView stored{const_cast<std::uint32_t*>(pixels), count, 1, count};
          if (testPixels) {
            CopyPixelsKeyed(target, dx + from - sx, ty, stored, skip, 0, to - from, 1, key);
          } else {
            CopyPixels(target, dx + from - sx, ty, stored, skip, 0, to - from, 1);
          }
        }
      }
      x = runEnd + count;
    }
  }
}

}  // namespace platform
