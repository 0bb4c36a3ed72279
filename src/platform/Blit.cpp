#include "platform/Blit.h"

#include <cstddef>
#include <cstring>
#include <functional>

#include "platform/PlainPixels.h"

namespace platform {

namespace {

// Four pixels at a time in plain GCC vector types: SSE2 on every x86-64, NEON on ARM, without
// depending on the optimiser's cost model to vectorise the loops.
using Lanes = std::uint32_t __attribute__((vector_size(16)));
constexpr int kLanes = static_cast<int>(sizeof(Lanes) / sizeof(std::uint32_t));

inline Lanes Load(const std::uint32_t* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

inline void Store(std::uint32_t* to, Lanes lanes) { std::memcpy(to, &lanes, sizeof lanes); }

inline std::uint32_t* Row(const PixelView& view, int x, int y) {
  return view.pixels + static_cast<std::ptrdiff_t>(y) * view.pitch + x;
}

// Rows that follow each other without a gap can be handled as one span.
inline bool Contiguous(const PixelView& view, int width) { return width == view.pitch; }

void FillSpan(std::uint32_t* to, std::size_t count, std::uint32_t value) {
  const std::uint8_t low = static_cast<std::uint8_t>(value);
  if (value == low * 0x01010101u) {
    std::memset(to, low, count * sizeof(std::uint32_t));  // black and white: the common fills
    return;
  }
  std::size_t i = 0;
  const Lanes lanes = Lanes{} + value;
  for (; i + kLanes <= count; i += kLanes) Store(to + i, lanes);
  for (; i < count; ++i) to[i] = value;
}

// A select without a branch per pixel: where the source equals the key (all 32 bits) the
// target keeps its pixel.
void CopyRowKeyed(std::uint32_t* to, const std::uint32_t* from, int width, std::uint32_t key) {
  int i = 0;
  const Lanes keys = Lanes{} + key;
  for (; i + kLanes <= width; i += kLanes) {
    const Lanes source = Load(from + i);
    const Lanes keep = reinterpret_cast<Lanes>(source == keys);
    Store(to + i, (Load(to + i) & keep) | (source & ~keep));
  }
  for (; i < width; ++i) {
    const std::uint32_t s = from[i];
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(s == key);
    to[i] = (to[i] & keep) | (s & ~keep);
  }
}

// Whether a copy must walk backwards (last row first): the two areas share memory and the
// target's starts inside the source's, so a forward walk would read pixels it has already
// overwritten. Only a copy within one surface can.
bool TargetStartsInsideSource(const std::uint32_t* to, const PixelView& source, int sx, int sy, int width,
                              int height) {
  const std::less<const std::uint32_t*> before;
  return before(Row(source, sx, sy), to) && before(to, Row(source, sx + width, sy + height - 1));
}

}  // namespace

void FillPixels(const PixelView& target, int x, int y, int width, int height, std::uint32_t value) {
  if (width <= 0 || height <= 0) return;
  if (Contiguous(target, width)) {
    FillSpan(Row(target, x, y), static_cast<std::size_t>(width) * height, value);
    return;
  }
  for (int row = 0; row < height; ++row) FillSpan(Row(target, x, y + row), static_cast<std::size_t>(width), value);
}

void CopyPixels(const PixelView& target, int dx, int dy, const PixelView& source, int sx, int sy,
                int width, int height) {
  if (width <= 0 || height <= 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  if (Contiguous(target, width) && Contiguous(source, width)) {
    std::memmove(Row(target, dx, dy), Row(source, sx, sy), rowBytes * static_cast<std::size_t>(height));
    return;
  }
  const bool backwards = TargetStartsInsideSource(Row(target, dx, dy), source, sx, sy, width, height);
  for (int i = 0; i < height; ++i) {
    const int row = backwards ? height - 1 - i : i;
    std::memmove(Row(target, dx, dy + row), Row(source, sx, sy + row), rowBytes);
  }
}

void CopyPixelsKeyed(const PixelView& target, int dx, int dy, const PixelView& source, int sx,
                     int sy, int width, int height, std::uint32_t key) {
  if (width <= 0 || height <= 0) return;
  if (TargetStartsInsideSource(Row(target, dx, dy), source, sx, sy, width, height)) {
    // Rare enough for the plain loop, which walks backwards too.
    PlainCopyPixelsKeyed(target, dx, dy, source, sx, sy, width, height, key);
    return;
  }
  for (int row = 0; row < height; ++row) {
    CopyRowKeyed(Row(target, dx, dy + row), Row(source, sx, sy + row), width, key);
  }
}

}  // namespace platform
