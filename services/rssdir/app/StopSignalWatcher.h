#pragma once
// Turns SIGINT and SIGTERM into a call on a thread of its own, so that the service can stop
// its server cleanly instead of dying inside a request.
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace rssdir {

class StopSignalWatcher {
 public:
  // Blocks both signals in the calling thread, and so in every thread it starts afterwards:
  // create the watcher before any other thread.
  explicit StopSignalWatcher(std::function<void()> on_signal);
  ~StopSignalWatcher();
  StopSignalWatcher(const StopSignalWatcher&) = delete;
  StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;

 private:
  void Watch();

  std::function<void()> on_signal_;
  sigset_t signals_{};
  std::atomic<bool> closing_{false};
  std::thread thread_;
};

}  // namespace rssdir
