#include "platform/ThreadTimerService.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <thread>

namespace platform {

struct ThreadTimerService::Timer {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::thread thread;
};

using Clock = std::chrono::steady_clock;

ThreadTimerService::ThreadTimerService() = default;

namespace {

// Stops a timer's thread: joined, or detached when it is the caller (a timer killed from its own
// callback ends by itself once the callback returns).
void StopTimer(ThreadTimerService::Timer& timer) {
  std::thread ending;
  {
    std::lock_guard lock(timer.mutex);
    timer.stop = true;
    if (timer.thread.get_id() == std::this_thread::get_id()) {
      timer.thread.detach();
    } else {
      ending = std::move(timer.thread);
    }
  }
  timer.wake.notify_all();
  if (ending.joinable()) ending.join();
}

}  // namespace

ThreadTimerService::~ThreadTimerService() {
  std::map<UINT, std::shared_ptr<Timer>> timers;
  {
    std::lock_guard lock(mutex_);
    timers.swap(timers_);
  }
  for (auto& [id, timer] : timers) StopTimer(*timer);
}

UINT ThreadTimerService::timeSetEvent(UINT delay, UINT /*resolution*/, LPTIMECALLBACK callback,
                                      DWORD_PTR user, UINT flags) {
  if (callback == nullptr || delay == 0) return 0;
  auto timer = std::make_shared<Timer>();
  UINT id;
  {
    // Known before its first tick, so the callback may kill it at once.
    std::lock_guard lock(mutex_);
    id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    timers_[id] = timer;
  }
  const bool periodic = (flags & TIME_PERIODIC) != 0;
  // The thread starts by taking the timer's lock, so it runs only once `thread` is assigned.
  std::lock_guard start(timer->mutex);
  timer->thread = std::thread([timer, id, delay, callback, user, periodic] {
    std::unique_lock lock(timer->mutex);
    auto deadline = Clock::now() + std::chrono::milliseconds(delay);
    while (!timer->stop) {
      if (timer->wake.wait_until(lock, deadline, [&] { return timer->stop; })) break;
      lock.unlock();
      callback(id, 0, user, 0, 0);
      lock.lock();
      if (!periodic) break;
      deadline += std::chrono::milliseconds(delay);
      // After a long stall, go on from now instead of firing a burst of late ticks.
      if (const auto now = Clock::now(); deadline < now) deadline = now + std::chrono::milliseconds(delay);
    }
  });
  return id;
}

UINT ThreadTimerService::timeKillEvent(UINT id) {
  std::shared_ptr<Timer> timer;
  {
    std::lock_guard lock(mutex_);
    auto found = timers_.find(id);
    if (found == timers_.end()) return MMSYSERR_INVALPARAM;
    timer = found->second;
    timers_.erase(found);
  }
  StopTimer(*timer);
  return TIMERR_NOERROR;
}

DWORD ThreadTimerService::timeGetTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t milliseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(milliseconds);
}

}  // namespace platform
