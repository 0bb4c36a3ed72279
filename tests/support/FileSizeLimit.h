#pragma once
// A disk that is full, for one process: while it lives no file of the process can grow beyond
// a few bytes (RLIMIT_FSIZE, which binds root as well, unlike permissions), and a write past
// the limit fails with EFBIG ("File too large") instead of ending the process with SIGXFSZ.
// Pipes are not bound by it; a capture of standard error into a file is (use StderrPipe).
#include <signal.h>
#include <sys/resource.h>

#include <stdexcept>

namespace test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes = 16) {
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("getrlimit failed");
    previous_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Files may grow again, as before.
  void Lift() {
    if (lifted_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
    lifted_ = true;
  }

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
  bool lifted_ = false;
};

}  // namespace test_support
