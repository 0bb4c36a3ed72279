/*
 * Events reach the application through a queue guarded by a mutex. Post and PostTask append to it
 * and notify, and PumpEvents drains only what was queued when it started. Wake lets a waiting pump
 * return with no event. Windows created here get the attached recorder and, when set, a presenter
 * that refuses full screen. Message boxes and the cursor count are stored for tests to read.
 */
#include "platform/fake/HeadlessWindowSystem.h"

#include "platform/fake/CallRecorder.h"

namespace platform {

void HeadlessWindow::SetVisible(bool visible) {
  visible_ = visible;
  if (recorder_ != nullptr) recorder_->Record("window", "SetVisible", visible ? "1" : "0");
}

std::unique_ptr<NativeWindow> HeadlessWindowSystem::CreateWindow(WindowEvents& events) {
  auto window = std::make_unique<HeadlessWindow>(events, recorder_);
  if (refuseFullScreen_) window->Headless().RefuseFullScreen();
  return window;
}

void HeadlessWindowSystem::PumpEvents(ApplicationEvents& application, bool wait) {
  std::size_t pending = 0;
  {
    std::unique_lock lock(mutex_);
    // With `wait`, this blocks until an event is queued or Wake has been called. The flag is reset
    // either way, so one Wake releases one waiting pump.
    if (wait) wake_.wait(lock, [&] { return !events_.empty() || woken_; });
    woken_ = false;
    pending = events_.size();
  }
  // One at a time, so that a handler that throws leaves the later events queued; events
  // posted meanwhile wait for the next call.
  for (; pending > 0; --pending) {
    Event event;
    {
      std::lock_guard lock(mutex_);
      event = std::move(events_.front());
      events_.pop_front();
    }
    // The event runs outside the lock, so it may Post further events without deadlocking.
    event(application);
  }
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
  int count = 0;
  {
    std::lock_guard lock(mutex_);
    // The count goes below zero after more hides than shows.
    cursorCount_ += show ? 1 : -1;
    count = cursorCount_;
  }
  if (recorder_ != nullptr) recorder_->Record("windows", "ShowCursor", show ? "1" : "0");
  return count;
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
