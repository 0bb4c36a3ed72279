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

ThreadTimerService::~ThreadTimerService() {
  std::map<UINT, std::shared_ptr<Timer>> timers;
  {
    std::lock_guard lock(mutex_);
    timers.swap(timers_);
  }
  for (auto& [id, timer] : timers) {
    {
      std::lock_guard lock(timer->mutex);
      timer->stop = true;
    }
    timer->wake.notify_all();
    if (timer->thread.joinable()) {
      if (timer->thread.get_id() == std::this_thread::get_id()) timer->thread.detach();
      else timer->thread.join();
    }
  }
}

UINT ThreadTimerService::timeSetEvent(UINT delay, UINT /*resolution*/, LPTIMECALLBACK callback,
                                      DWORD_PTR user, UINT flags) {
  if (callback == nullptr || delay == 0) return 0;
  auto timer = std::make_shared<Timer>();
  UINT id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
  }
  const bool periodic = (flags & TIME_PERIODIC) != 0;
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
  std::lock_guard lock(mutex_);
  timers_[id] = timer;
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
  {
    std::lock_guard lock(timer->mutex);
    timer->stop = true;
  }
  timer->wake.notify_all();
  // Killed from its own callback: the thread ends by itself after the callback returns.
  if (timer->thread.get_id() == std::this_thread::get_id()) {
    timer->thread.detach();
  } else if (timer->thread.joinable()) {
    timer->thread.join();
  }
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
