#include "platform/FrameScaler.h"

#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

#if defined(__x86_64__)
// Eight target pixels per step where the row is enlarged: they come from at most eight
// neighbouring source pixels, so one load and one permutation place them. Returns how many
// target pixels it did; shrinking and the end of the row are left to the plain loop.
__attribute__((target("avx2"))) int ScaleRowAvx2(const std::uint32_t* source, int sourceWidth,
                                                 std::uint32_t* target, const int* columns, int width) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const int base = columns[x];
    if (columns[x + 7] - base > 7 || base + 8 > sourceWidth) break;
    const __m256i index = _mm256_sub_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x)), _mm256_set1_epi32(base));
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + base));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), _mm256_permutevar8x32_epi32(pixels, index));
  }
  return x;
}
#endif

// Target column x takes source column columns[x].
void ScaleRow(const std::uint32_t* source, int sourceWidth, std::uint32_t* target, const int* columns,
              int width, bool avx2) {
  int x = 0;
#if defined(__x86_64__)
  if (avx2) x = ScaleRowAvx2(source, sourceWidth, target, columns, width);
#else
  (void)sourceWidth;
  (void)avx2;
#endif
  for (; x < width; ++x) target[x] = source[columns[x]];
}

}  // namespace

void FrameScaler::Layout(int targetWidth, int targetHeight, int frameWidth, int frameHeight) {
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  int width = targetWidth;
  int height = static_cast<int>(static_cast<long long>(targetWidth) * frameHeight / frameWidth);
  if (height > targetHeight) {
    height = targetHeight;
    width = static_cast<int>(static_cast<long long>(targetHeight) * frameWidth / frameHeight);
  }
  x_ = (targetWidth - width) / 2;
  y_ = (targetHeight - height) / 2;
  columnSource_.resize(static_cast<std::size_t>(width));
  rowSource_.resize(static_cast<std::size_t>(height));
  for (int x = 0; x < width; ++x) columnSource_[x] = static_cast<int>(static_cast<long long>(x) * frameWidth / width);
  for (int y = 0; y < height; ++y) rowSource_[y] = static_cast<int>(static_cast<long long>(y) * frameHeight / height);
}

void FrameScaler::Draw(const std::uint32_t* frame, const SoftwareGamma& gamma, std::uint8_t* target,
                       std::ptrdiff_t pitch) const {
  const int width = Width();
  const bool unscaled = width == frameWidth_ && Height() == frameHeight_;
#if defined(__x86_64__)
  const bool avx2 = __builtin_cpu_supports("avx2");
#else
  const bool avx2 = false;
#endif
  const std::uint32_t* previousRow = nullptr;
  for (std::size_t y = 0; y < rowSource_.size(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(y_ + y) * pitch) + x_;
    const std::uint32_t* source = frame + static_cast<std::ptrdiff_t>(rowSource_[y]) * frameWidth_;
    if (unscaled) {
      gamma.Apply(source, row, width);
    } else if (y > 0 && rowSource_[y] == rowSource_[y - 1]) {
      // An enlarged frame repeats rows: copy the finished row above instead of scaling it again.
      std::memcpy(row, previousRow, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    } else {
      ScaleRow(source, frameWidth_, row, columnSource_.data(), width, avx2);
      gamma.Apply(row, row, width);
    }
    previousRow = row;
  }
}

}  // namespace platform
