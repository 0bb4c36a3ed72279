/*
 * Post appends a task under the mutex and reports whether the queue was empty; RunAll pops tasks
 * one at a time until the queue is empty.
 */
#include "platform/PostedTasks.h"

#include <utility>

namespace platform {

bool PostedTasks::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  const bool wasEmpty = tasks_.empty();
  tasks_.push_back(std::move(task));
  return wasEmpty;
}

void PostedTasks::RunAll(const std::function<void()>& wake) {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // The task runs outside the lock, so it may call Post itself without deadlock.
    try {
      task();
    } catch (...) {
      wake();
      throw;
    }
  }
}

}  // namespace platform
