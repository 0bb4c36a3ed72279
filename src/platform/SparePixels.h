#pragma once
// Flat pixel buffers that packed surfaces no longer need, kept for the next surfaces to be
// drawn. Every frame of a sprite sheet is drawn once into flat pixels and then packed; taking
// the last frame's buffer instead of fresh memory spares the system mapping (and the program
// faulting in) each large block page by page, which was most of the time before the first
// frame. Shared by the threads that cut sheets at once.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/ZeroedPixels.h"

namespace platform {

class SparePixels {
 public:
  // At least `count` pixels: a kept buffer that fits (not more than twice as large, since a
  // surface that stays flat keeps what it took), else fresh memory. All black when `black`;
  // otherwise the caller writes every pixel itself.
  ZeroedPixels Take(std::size_t count, bool black);
  // Keeps `pixels` for a later Take; the smallest go first when more than a few are kept.
  void Give(ZeroedPixels pixels);
  // Lets every kept buffer go. Cheap when none is kept.
  void Release();
  // Memory kept.
  std::size_t Bytes() const;

 private:
  static constexpr std::size_t kMaxKept = 4;

  mutable std::mutex mutex_;
  std::vector<ZeroedPixels> kept_;
  std::atomic<bool> any_{false};
};

}  // namespace platform
