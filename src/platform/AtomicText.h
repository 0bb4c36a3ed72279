#pragma once
// A text that one thread replaces while another reads it: the feed values and error texts that
// the main thread writes and the frame thread draws, or the other way round. Each value is an
// immutable string, exchanged whole under a short lock: a reader keeps its own reference, so it
// sees the old or the new text, never a torn or released one, and reading allocates nothing.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class AtomicText {
 public:
  explicit AtomicText(std::string_view initial = {})
      : text_(std::make_shared<const std::string>(initial)) {}

  std::shared_ptr<const std::string> Load() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

  // Stores `value` when it differs from the stored text; true when it did. The old text is
  // released outside the lock (by the last reader if one still holds it).
  bool Store(std::string_view value) {
    std::shared_ptr<const std::string> current = Load();
    if (*current == value) return false;
    auto replacement = std::make_shared<const std::string>(value);
    {
      std::lock_guard lock(mutex_);
      text_.swap(replacement);
    }
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const std::string> text_;
};

}  // namespace platform
