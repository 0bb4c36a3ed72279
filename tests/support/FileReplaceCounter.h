#pragma once
// Counts the atomic writes of one file: how often a finished file was renamed onto its name
// (inotify's IN_MOVED_TO in its folder), from the counter's making on. The folder must exist.
// The moves away are watched too: the kernel merges an event into an unread one just like
// it, so two renames onto the name in a row would count once without one between.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

class FileReplaceCounter {
 public:
  explicit FileReplaceCounter(const std::filesystem::path& file) : name_(file.filename().string()) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0 || inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
      if (fd_ >= 0) close(fd_);
      throw std::runtime_error("cannot watch " + file.parent_path().string());
    }
  }
  ~FileReplaceCounter() { close(fd_); }
  FileReplaceCounter(const FileReplaceCounter&) = delete;
  FileReplaceCounter& operator=(const FileReplaceCounter&) = delete;

  // The replaces so far.
  int Count() {
    alignas(inotify_event) char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && name_ == event->name) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int count_ = 0;
};

}  // namespace test_support
