#include "platform/HeadlessWindowSystem.h"

namespace platform {

std::unique_ptr<NativeWindow> HeadlessWindowSystem::CreateWindow(WindowEvents& events) {
  return std::make_unique<HeadlessWindow>(events);
}

void HeadlessWindowSystem::PumpEvents(ApplicationEvents& application, bool wait) {
  std::deque<Event> pending;
  {
    std::unique_lock lock(mutex_);
    // Blocks until an event is queued or Wake is called; clearing woken_ makes each Wake end only
    // one wait.
    if (wait) wake_.wait(lock, [&] { return !events_.empty() || woken_; });
    woken_ = false;
    // The queue is swapped out under the lock and run outside it, so an event may post new events
    // without deadlocking; those run on the next pump.
    pending.swap(events_);
  }
  for (Event& event : pending) event(application);
}

void HeadlessWindowSystem::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

void HeadlessWindowSystem::PostTask(std::function<void()> task) {
  Post([task = std::move(task)](ApplicationEvents&) { task(); });
}

void HeadlessWindowSystem::ShowMessageBox(const std::string& caption, const std::string& text) {
  std::lock_guard lock(mutex_);
  boxes_.emplace_back(caption, text);
}

int HeadlessWindowSystem::ShowCursor(bool show) {
  std::lock_guard lock(mutex_);
  // There is no clamp, so the count can go below zero; the value after the change is returned.
  cursorCount_ += show ? 1 : -1;
  return cursorCount_;
}

void HeadlessWindowSystem::Post(Event event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  wake_.notify_all();
}

std::vector<std::pair<std::string, std::string>> HeadlessWindowSystem::MessageBoxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

int HeadlessWindowSystem::CursorCount() const {
  std::lock_guard lock(mutex_);
  return cursorCount_;
}

}  // namespace platform
