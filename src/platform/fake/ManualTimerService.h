#pragma once
// A timer service driven by hand, for tests: timers start and stop as asked, ticks come only
// when the test calls Tick, and the clock reads what the test sets.
#include <map>
#include <mutex>

#include "platform/TimerService.h"

namespace platform {

class CallRecorder;

class ManualTimerService final : public TimerService {
 public:
  struct Started {
    UINT delay;
    UINT resolution;
    UINT flags;
    DWORD_PTR user;
  };

  UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                    UINT flags) override;
  UINT timeKillEvent(UINT id) override;
  DWORD timeGetTime() override;

  // Fires every running timer once, on the calling thread.
  void Tick();
  void SetTime(DWORD milliseconds);
  void Advance(DWORD milliseconds);
  // When set, timeSetEvent fails (returns 0).
  void FailStarts(bool fail);
  // Records each timeKillEvent as "timers.timeKillEvent(id)"; null stops it.
  void AttachRecorder(CallRecorder* recorder);

  int Running() const;
  int StartCount() const;
  int KillCount() const;
  Started LastStarted() const;

 private:
  struct Timer {
    LPTIMECALLBACK callback;
    DWORD_PTR user;
  };
  mutable std::mutex mutex_;
  std::map<UINT, Timer> timers_;
  UINT nextId_ = 1;
  DWORD now_ = 0;
  bool failStarts_ = false;
  int starts_ = 0;
  int kills_ = 0;
  Started last_{};
  CallRecorder* recorder_ = nullptr;
};

}  // namespace platform
