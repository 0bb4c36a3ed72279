#pragma once
// Standard error of this process into a pipe while it lives: a capture that a file size limit
// does not cut (gtest's own capture goes through a file). For short outputs only: more than
// the pipe holds would block the writer.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace test_support {

class StderrPipe {
 public:
  StderrPipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fds_[1], 2);
  }
  ~StderrPipe() { Text(); }
  StderrPipe(const StderrPipe&) = delete;
  StderrPipe& operator=(const StderrPipe&) = delete;

  // Ends the capture (standard error goes where it went before) and gives what was written.
  std::string Text() {
    if (saved_ < 0) return text_;
    std::cerr.flush();
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    close(fds_[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fds_[0], buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<std::size_t>(got));
    close(fds_[0]);
    return text_;
  }

 private:
  int fds_[2] = {-1, -1};
  int saved_ = -1;
  std::string text_;
};

}  // namespace test_support
