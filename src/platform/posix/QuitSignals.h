#pragma once
// SIGTERM and SIGINT as something to wait for instead of something that interrupts: blocked for
// the calling thread and for every thread it starts afterwards (make one before any other
// thread starts), and read from a descriptor. So no thread is ever interrupted, and a thread
// that sleeps until it has work (poll) learns of them at once. They stay blocked after the
// object is gone: a signal that comes while the run ends must not turn its clean exit into a
// death by that signal.
#include "platform/registry/UniqueFd.h"

namespace platform {

class QuitSignals {
 public:
  // Throws std::runtime_error when the descriptor cannot be made.
  QuitSignals();

  // Readable while a quit signal is pending.
  int Descriptor() const { return fd_.Get(); }
  // Takes every pending quit signal; true when there was one.
  bool Take();

 private:
  registry::UniqueFd fd_;
};

}  // namespace platform
