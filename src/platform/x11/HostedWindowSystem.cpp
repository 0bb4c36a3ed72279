#include "platform/x11/HostedWindowSystem.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/Backends.h"
#include "platform/x11/HostedWindow.h"
#include "platform/x11/XConnection.h"

namespace platform {

HostedWindowSystem::HostedWindowSystem(std::uint64_t window)
    : window_(window), x_(XConnection::Open()), wakeUp_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!x_) throw std::runtime_error("Cannot open the display");
  if (!wakeUp_.Valid()) throw std::runtime_error("Cannot wait for events");
  // Only what happens to the window itself: its end (and changes of size, which the frame
  // thread follows on a connection of its own).
  const auto id = static_cast<Window>(window_);
  windowGone_ = !x_->Checked([&] {
    XSelectInput(x_->Raw(), id, StructureNotifyMask);
    return true;
  });
}

HostedWindowSystem::~HostedWindowSystem() = default;

std::unique_ptr<NativeWindow> HostedWindowSystem::CreateWindow(WindowEvents&) {
  return std::make_unique<HostedWindow>(window_);
}

void HostedWindowSystem::PumpEvents(ApplicationEvents& application, bool wait) {
  if (wait && !WorkWaiting()) WaitForWork();
  HandleSignals(application);
  HandleWindowEvents(application);
  RunTasks();
}

bool HostedWindowSystem::WindowEnded() const {
  return windowGone_ || x_->Lost() || x_->Vanished(static_cast<XID>(window_));
}

bool HostedWindowSystem::WorkWaiting() {
  if (WindowEnded()) return !endAsked_;
  // Events that Xlib has already read wait in its queue, where poll() cannot see them.
  return XPending(x_->Raw()) > 0;
}

void HostedWindowSystem::WaitForWork() {
  pollfd watched[3] = {{wakeUp_.Get(), POLLIN, 0}, {signals_.Descriptor(), POLLIN, 0}, {x_->Descriptor(), POLLIN, 0}};
  // A lost connection stays readable for ever; it is not watched any more.
  const nfds_t count = x_->Lost() ? 2 : 3;
  while (poll(watched, count, -1) < 0 && errno == EINTR) {
  }
}

void HostedWindowSystem::HandleSignals(ApplicationEvents& application) {
  if (signals_.Take()) application.ApplicationQuitRequested();
}

void HostedWindowSystem::HandleWindowEvents(ApplicationEvents& application) {
  Display* display = x_->Raw();
  while (!x_->Lost() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == static_cast<Window>(window_)) {
      windowGone_ = true;
    }
  }
  if (WindowEnded() && !endAsked_) {
    endAsked_ = true;
    application.ApplicationQuitRequested();
  }
}

void HostedWindowSystem::Wake() {
  const std::uint64_t one = 1;
  // A full counter already wakes the loop: a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(wakeUp_.Get(), &one, sizeof one);
}

void HostedWindowSystem::PostTask(std::function<void()> task) {
  if (tasks_.Post(std::move(task))) Wake();
}

void HostedWindowSystem::RunTasks() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t drained = read(wakeUp_.Get(), &count, sizeof count);
  tasks_.RunAll([this] { Wake(); });
}

std::uint64_t RootWindowId() {
  const std::unique_ptr<XConnection> x = XConnection::Open();
  return x ? x->Root() : 0;
}

}  // namespace platform
