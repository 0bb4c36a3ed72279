#include "platform/ScaleRow.h"

#include "platform/PlainPixels.h"

// AVX2 is an x86-64 instruction set: elsewhere only the plain loop exists.
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

#if defined(__x86_64__)
// Eight target pixels per step where the row is enlarged: they come from at most eight
// neighbouring source pixels, so one load and one permutation place them. Shrinking and the end
// of the row are left to the plain loop.
__attribute__((target("avx2"))) void ScaleRowAvx2(const std::uint32_t* source, int sourceWidth,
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
  PlainScaleRow(source, sourceWidth, target + x, columns + x, width - x);
}
#endif

}  // namespace

bool ProcessorHasAvx2() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

ScaleRowLoop PickScaleRow(bool avx2) {
#if defined(__x86_64__)
  if (avx2 && ProcessorHasAvx2()) return ScaleRowAvx2;
#else
  (void)avx2;
#endif
  return PlainScaleRow;
}

}  // namespace platform
