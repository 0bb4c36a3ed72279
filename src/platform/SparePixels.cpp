/*
 * Pools up to kMaxKept flat pixel buffers under one mutex for threads that share it: Give adds a
 * buffer and drops the smallest one past the limit, Take removes the smallest kept buffer that
 * fits, and Release empties the pool, with an atomic flag that lets Release skip the lock when
 * nothing is kept.
 */
#include "platform/SparePixels.h"

#include <algorithm>
#include <utility>

namespace platform {

ZeroedPixels SparePixels::Take(std::size_t count, bool black) {
  {
    std::lock_guard lock(mutex_);
    auto best = kept_.end();
    for (auto buffer = kept_.begin(); buffer != kept_.end(); ++buffer) {
      const std::size_t size = buffer->Count();
      // A buffer fits when it holds at least count pixels and half its size, rounded down, does
      // not exceed count; for count 1000, a buffer of 1500 fits and one of 2002 does not.
      if (size >= count && size / 2 <= count && (best == kept_.end() || size < best->Count())) best = buffer;
    }
    if (best != kept_.end()) {
      ZeroedPixels pixels = std::move(*best);
      kept_.erase(best);
      any_.store(!kept_.empty(), std::memory_order_relaxed);
      if (black) pixels.Clear(count);
      return pixels;
    }
  }
  return ZeroedPixels(count);
}

void SparePixels::Give(ZeroedPixels pixels) {
  if (pixels.Count() == 0) return;
  std::lock_guard lock(mutex_);
  kept_.push_back(std::move(pixels));
  if (kept_.size() > kMaxKept) {
    kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                 [](const ZeroedPixels& a, const ZeroedPixels& b) { return a.Count() < b.Count(); }));
  }
  any_.store(true, std::memory_order_relaxed);
}

void SparePixels::Release() {
  if (!any_.load(std::memory_order_relaxed)) return;
  std::vector<ZeroedPixels> going;
  {
    std::lock_guard lock(mutex_);
    // The swapped-out buffers are freed when going leaves scope, after the lock has been let go.
    going.swap(kept_);
    any_.store(false, std::memory_order_relaxed);
  }
}

std::size_t SparePixels::Bytes() const {
  std::lock_guard lock(mutex_);
  std::size_t bytes = 0;
  for (const ZeroedPixels& buffer : kept_) bytes += buffer.Bytes();
  return bytes;
}

}  // namespace platform
