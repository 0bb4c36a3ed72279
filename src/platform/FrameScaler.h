#pragma once
// Where a frame lands on a window of another size: the largest size with the frame's aspect
// that fits, centred (the rest are black bars), and the copy of the frame's pixels into it,
// scaled and brightness-adjusted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ScaleRow.h"
#include "platform/SoftwareGamma.h"

namespace platform {

class FrameScaler {
 public:
  // Scales with the fastest row loop this processor runs.
  FrameScaler() : FrameScaler(true) {}
  // `avx2` allows the AVX2 row loop where the processor runs it; false keeps to the plain loop
  // (tests force each in turn).
  explicit FrameScaler(bool avx2) : scaleRow_(PickScaleRow(avx2)) {}

  // An empty area when either size is not positive.
  void Layout(int targetWidth, int targetHeight, int frameWidth, int frameHeight);

  // Whether the layout was made for a frame of this size.
  bool LaidOutFor(int frameWidth, int frameHeight) const {
    return frameWidth == frameWidth_ && frameHeight == frameHeight_;
  }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Width() const { return static_cast<int>(columnSource_.size()); }
  int Height() const { return static_cast<int>(rowSource_.size()); }

  // Writes the scaled frame (0x00RRGGBB pixels, `frameWidth` per row as laid out) into the
  // target area; row y of the area starts at target + (Y() + y) * pitch bytes, X() pixels in.
  void Draw(const std::uint32_t* frame, const SoftwareGamma& gamma, std::uint8_t* target,
            std::ptrdiff_t pitch) const;

 private:
  ScaleRowLoop scaleRow_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int x_ = 0;
  int y_ = 0;
  std::vector<int> columnSource_;
  std::vector<int> rowSource_;
};

}  // namespace platform
