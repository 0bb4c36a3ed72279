/*
 * Keeps timers in a map from id to callback and user value, with all state under one mutex.
 * timeSetEvent counts every start and keeps its parameters even when it fails. Tick copies the map
 * and calls each callback outside the lock. timeKillEvent removes the id and can log the kill to a
 * recorder. The clock moves only through SetTime and Advance.
 */
#include "platform/fake/ManualTimerService.h"

#include <string>
#include <vector>

#include "platform/fake/CallRecorder.h"

namespace platform {

UINT ManualTimerService::timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback,
                                      DWORD_PTR user, UINT flags) {
  std::lock_guard lock(mutex_);
  ++starts_;
  last_ = Started{delay, resolution, flags, user};
  // A failed start returns 0 and uses up no id, so successful starts get 1, 2, 3 in turn.
  if (failStarts_ || callback == nullptr) return 0;
  const UINT id = nextId_++;
  timers_[id] = Timer{callback, user};
  return id;
}

UINT ManualTimerService::timeKillEvent(UINT id) {
  CallRecorder* recorder = nullptr;
  UINT result = 0;
  {
    std::lock_guard lock(mutex_);
    ++kills_;
    // An unknown or already killed id answers MMSYSERR_INVALPARAM, but it still counts as a kill.
    result = timers_.erase(id) > 0 ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
    recorder = recorder_;
  }
  if (recorder != nullptr) recorder->Record("timers", "timeKillEvent", std::to_string(id));
  return result;
}

void ManualTimerService::AttachRecorder(CallRecorder* recorder) {
  std::lock_guard lock(mutex_);
  recorder_ = recorder;
}

DWORD ManualTimerService::timeGetTime() {
  std::lock_guard lock(mutex_);
  return now_;
}

void ManualTimerService::Tick() {
  std::vector<std::pair<UINT, Timer>> due;
  {
    std::lock_guard lock(mutex_);
    // Copying first lets a callback start or kill timers without deadlock; a timer killed during
    // the tick still fires from the copy.
    due.assign(timers_.begin(), timers_.end());
  }
  // Each callback gets its id and user value, with the message and both reserved words set to 0.
  for (const auto& [id, timer] : due) timer.callback(id, 0, timer.user, 0, 0);
}

void ManualTimerService::SetTime(DWORD milliseconds) {
  std::lock_guard lock(mutex_);
  now_ = milliseconds;
}

void ManualTimerService::Advance(DWORD milliseconds) {
  std::lock_guard lock(mutex_);
  // Unsigned DWORD addition wraps modulo 2^32.
  now_ += milliseconds;
}

void ManualTimerService::FailStarts(bool fail) {
  std::lock_guard lock(mutex_);
  failStarts_ = fail;
}

int ManualTimerService::Running() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(timers_.size());
}

int ManualTimerService::StartCount() const {
  std::lock_guard lock(mutex_);
  return starts_;
}

int ManualTimerService::KillCount() const {
  std::lock_guard lock(mutex_);
  return kills_;
}

ManualTimerService::Started ManualTimerService::LastStarted() const {
  std::lock_guard lock(mutex_);
  return last_;
}

}  // namespace platform
