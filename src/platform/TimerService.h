#pragma once
// The multimedia timer: periodic callbacks on a thread of their own at 1 ms resolution, and the
// system time in milliseconds.
#include <cstdint>

#include "platform/DDraw.h"

using UINT = unsigned;
using DWORD_PTR = std::uintptr_t;
using LPTIMECALLBACK = void (*)(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;
constexpr UINT TIMERR_NOERROR = 0;
constexpr UINT MMSYSERR_INVALPARAM = 11;

namespace platform {

class TimerService {
 public:
  virtual ~TimerService() = default;
  // Starts a timer; returns its identifier, 0 on failure.
  virtual UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                            UINT flags) = 0;
  // Stops a timer. A callback in progress on another thread has returned when this returns.
  virtual UINT timeKillEvent(UINT id) = 0;
  // Milliseconds of the system clock, wrapping at 2^32.
  virtual DWORD timeGetTime() = 0;
};

}  // namespace platform
