#pragma once
// A clock that stands still until the test moves it, for the forecast cache.
#include <chrono>
#include <mutex>

#include "weather/ForecastCache.h"

namespace weather_test {

class FakeClock {
 public:
  std::chrono::steady_clock::time_point Now() const {
    std::lock_guard lock(mutex_);
    return now_;
  }
  void Advance(std::chrono::steady_clock::duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
  }
  // The clock for a cache; the cache must not outlive this.
  weather::ForecastCache::Clock Reading() const {
    return [this] { return Now(); };
  }

 private:
  mutable std::mutex mutex_;
  std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::time_point() + std::chrono::hours(1000);
};

}  // namespace weather_test
