#pragma once
// The tasks that other threads post for the main thread, run there in the order posted. A window
// system keeps one and only its own way of waking the main thread.
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class PostedTasks {
 public:
  // Any thread: queues `task`. True when the caller must wake the main thread; false when tasks
  // were waiting already, since the wake for those is on its way or they are being run.
  bool Post(std::function<void()> task);
  // Main thread: runs the queued tasks one by one, those posted meanwhile included, until none
  // is left. When one throws, `wake` is called first, so that the tasks behind it run at the
  // next wake, and the exception goes on to the caller.
  void RunAll(const std::function<void()>& wake);

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace platform
