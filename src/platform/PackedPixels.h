#pragma once
// A surface's pixels kept packed, losing nothing. The pixels equal to one value, the top-left
// pixel's, are stored as runs: a sprite frame keyed by its corner colour (every keyed frame of
// the scene) is mostly that colour, costs a fraction of its flat size, and a keyed copy skips
// the runs instead of testing each pixel. Every other pixel is stored as itself, or, where the
// surface asks to be small, in its three colour bytes, which costs a little more to copy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Blit.h"

namespace platform {

class PackedPixels {
 public:
  // The pixels of `view` packed, with `small` in three bytes each when none uses the byte above
  // its colour; nothing when that would save less than an eighth of their memory.
  static std::optional<PackedPixels> Pack(const PixelView& view, bool small);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Memory the packed pixels hold.
  std::size_t Bytes() const;

  // Writes every pixel into `target`, which has the same size.
  void Unpack(const PixelView& target) const;
  // Copies width x height pixels from (sx, sy) to (dx, dy) of `target`: as CopyPixels, or with
  // `keyed` as CopyPixelsKeyed with `key`. Like them it leaves clipping to its caller.
  void Copy(const PixelView& target, int dx, int dy, int sx, int sy, int width, int height, bool keyed,
            std::uint32_t key) const;

 private:
  PackedPixels(int width, int height, std::uint32_t value, bool small)
      : width_(width), height_(height), value_(value), small_(small) {}

  // Words that `count` stored pixels take.
  std::size_t PixelWords(int count) const;

  int width_;
  int height_;
  std::uint32_t value_;  // the value kept as runs
  bool small_;           // pixels in three bytes each
  // Each row: segments of a word (run of `value_` << 16 | count of pixels that follow) and the
  // words of those pixels, until the row's width is reached. Every word is written as the
  // pixels are packed, so none is cleared before.
  std::unique_ptr<std::uint32_t[]> words_;
  std::size_t wordCount_ = 0;
  std::vector<std::uint32_t> rowStarts_;  // index in words_ of each row's first segment
};

}  // namespace platform
