#pragma once
// The main thread's message queue: the message loop of our windows, and a hidden window that
// other threads wake the loop through. Plain types only.
//
// Handlers run in Pump's own frame, never inside a window procedure, so an exception that a
// handler throws leaves Pump like any other and the messages behind it stay queued.
#include <deque>
#include <functional>
#include <map>

namespace platform::win32 {

class DesktopWindow;

// The program's side of the desktop's messages, in plain terms.
class DesktopEvents {
 public:
  virtual ~DesktopEvents() = default;
  virtual void Activated() = 0;
  virtual void Deactivated() = 0;
  virtual void QuitRequested() = 0;
  // Another thread woke the loop (tasks may be waiting).
  virtual void Woken() = 0;
};

class MessageQueue {
 public:
  MessageQueue();
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // Handles every pending message; with `wait`, first waits until there is one.
  void Pump(DesktopEvents& events, bool wait);
  // Any thread: makes a waiting Pump return, and calls Woken on the main thread.
  void Wake();

  // Used by DesktopWindow.
  enum class Recorded { Activated, Deactivated, Close, QuitRequested };
  struct RecordedMessage {
    Recorded kind;
    DesktopWindow* window;
  };
  void Record(RecordedMessage message) { recorded_.push_back(message); }
  void Register(void* handle, DesktopWindow* window) { windows_[handle] = window; }
  void Unregister(void* handle, DesktopWindow* window);
  static unsigned FrameMessage();

 private:
  void HandleRecorded(DesktopEvents& events);
  DesktopWindow* WindowOf(void* handle) const;

  void* messageWindow_ = nullptr;  // HWND of the hidden window that Wake posts to
  std::map<void*, DesktopWindow*> windows_;
  // What window procedures saw, handled by Pump after each dispatch.
  std::deque<RecordedMessage> recorded_;
};

}  // namespace platform::win32
