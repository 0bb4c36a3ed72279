/*
 * Turns SIGTERM and SIGINT into readable events on a non-blocking signalfd; Take drains whatever
 * has arrived.
 */
#include "platform/posix/QuitSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace platform {
namespace {

sigset_t Signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

}  // namespace

QuitSignals::QuitSignals() {
  const sigset_t signals = Signals();
  // The mask must be set before the descriptor exists, or a signal arriving in between would take
  // its default action and end the process.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  fd_ = registry::UniqueFd(signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!fd_.Valid()) throw std::runtime_error("Cannot wait for SIGTERM and SIGINT");
}

bool QuitSignals::Take() {
  signalfd_siginfo signal{};
  bool taken = false;
  while (read(fd_.Get(), &signal, sizeof signal) == static_cast<ssize_t>(sizeof signal)) taken = true;
  return taken;
}

}  // namespace platform
