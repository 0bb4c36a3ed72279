/*
 * Reads the wall clock as local hours, minutes and seconds.
 */
#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

WallTime SystemLocalClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r writes into our own tm; on failure a default WallTime is returned.
  if (localtime_r(&now, &local) == nullptr) return WallTime{};
  return WallTime{local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace platform
