#pragma once
// Timers on threads of their own, each waking at absolute deadlines so the period does not
// drift with the callback's own cost.
#include <map>
#include <memory>
#include <mutex>

#include "platform/TimerService.h"

namespace platform {

class ThreadTimerService final : public TimerService {
 public:
  ThreadTimerService();
  ~ThreadTimerService() override;  // stops every timer still running

  UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                    UINT flags) override;
  UINT timeKillEvent(UINT id) override;
  DWORD timeGetTime() override;

  struct Timer;

 private:
  std::mutex mutex_;
  std::map<UINT, std::shared_ptr<Timer>> timers_;
  UINT nextId_ = 1;
};

}  // namespace platform
