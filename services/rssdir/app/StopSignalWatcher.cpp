#include "rssdir/app/StopSignalWatcher.h"

#include <pthread.h>

#include <utility>

namespace rssdir {

StopSignalWatcher::StopSignalWatcher(std::function<void()> on_signal)
    : on_signal_(std::move(on_signal)) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  thread_ = std::thread([this] { Watch(); });
}

StopSignalWatcher::~StopSignalWatcher() {
  closing_ = true;
  // Wakes the watching thread; harmless if a real signal has already ended it.
  pthread_kill(thread_.native_handle(), SIGTERM);
  thread_.join();
}

void StopSignalWatcher::Watch() {
  int received = 0;
  while (sigwait(&signals_, &received) != 0) {
  }
  if (!closing_) on_signal_();
}

}  // namespace rssdir
