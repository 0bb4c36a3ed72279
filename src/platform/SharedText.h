#pragma once
// A text written on one thread and read on another (error texts of the frame thread).
#include <mutex>
#include <string>

namespace platform {

class SharedText {
 public:
  void Set(const char* text) {
    std::lock_guard lock(mutex_);
    text_ = text;
  }
  void Set(const std::string& text) {
    std::lock_guard lock(mutex_);
    text_ = text;
  }
  std::string Get() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace platform
