/*
 * Keeps, in order and under a mutex, each address that IsOpenableUrl accepts; refused addresses
 * are never recorded.
 */
#include "platform/fake/RecordingUrlOpener.h"

namespace platform {

bool RecordingUrlOpener::Open(const std::string& address) {
  if (!IsOpenableUrl(address)) return false;
  std::lock_guard lock(mutex_);
  opened_.push_back(address);
  return true;
}

std::vector<std::string> RecordingUrlOpener::Opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace platform
