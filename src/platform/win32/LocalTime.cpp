/*
 * Reads the local wall-clock hour, minute and second through GetLocalTime.
 */
#include "platform/LocalTime.h"

#include <windows.h>

namespace platform {

WallTime SystemLocalClock::Now() const {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return WallTime{local.wHour, local.wMinute, local.wSecond};
}

}  // namespace platform
