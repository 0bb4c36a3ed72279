/*
 * Fits a frame into a target area by keeping its aspect and centring it, then draws it there with
 * nearest-pixel sampling. Layout records the frame size, the area's offset, and which source
 * column and row feed each target column and row. Draw depends on that table, so Layout must run
 * first for the frame size Draw gets.
 */
#include "platform/FrameScaler.h"

#include <cstring>

namespace platform {

void FrameScaler::Layout(int targetWidth, int targetHeight, int frameWidth, int frameHeight) {
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  // With a size that is not positive, the tables are left empty, so Draw writes nothing, while
  // LaidOutFor still matches the recorded frame size.
  if (targetWidth <= 0 || targetHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
    x_ = y_ = 0;
    columnSource_.clear();
    rowSource_.clear();
    return;
  }
  int width = targetWidth;
  // Example: a 1920x1080 target with a 640x480 frame gives 1440 rows, which is too tall, so height
  // becomes 1080, width 1440, x_ 240 and y_ 0.
  int height = static_cast<int>(static_cast<long long>(targetWidth) * frameHeight / frameWidth);
  if (height > targetHeight) {
    height = targetHeight;
    width = static_cast<int>(static_cast<long long>(targetHeight) * frameWidth / frameHeight);
  }
  x_ = (targetWidth - width) / 2;
  y_ = (targetHeight - height) / 2;
  columnSource_.resize(static_cast<std::size_t>(width));
  rowSource_.resize(static_cast<std::size_t>(height));
  // Each source index is floor(x * frameWidth / width), held in long long so the product cannot
  // overflow int.
  for (int x = 0; x < width; ++x) columnSource_[x] = static_cast<int>(static_cast<long long>(x) * frameWidth / width);
  for (int y = 0; y < height; ++y) rowSource_[y] = static_cast<int>(static_cast<long long>(y) * frameHeight / height);
}

void FrameScaler::Draw(const std::uint32_t* frame, const SoftwareGamma& gamma, std::uint8_t* target,
                       std::ptrdiff_t pitch) const {
  const int width = Width();
  const bool unscaled = width == frameWidth_ && Height() == frameHeight_;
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
      // The row is scaled straight into the target, then gamma-adjusted in place.
      scaleRow_(source, frameWidth_, row, columnSource_.data(), width);
      gamma.Apply(row, row, width);
    }
    // This points at a finished, gamma-adjusted target row, so a repeated row is copied as final
    // pixels.
    previousRow = row;
  }
}

}  // namespace platform
