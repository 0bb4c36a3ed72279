#pragma once
// The browser's test double: it takes the addresses an opener would hand on, and keeps them.
#include <mutex>
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace platform {

class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override;
  // Every address taken so far, in order.
  std::vector<std::string> Opened() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

}  // namespace platform
