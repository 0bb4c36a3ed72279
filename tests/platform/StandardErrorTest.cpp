// The program's lines on standard error: who speaks, the message, a line end, and each line
// written in one piece, so that lines of processes writing at once stay whole.
#include "platform/StandardError.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Standard error into a pipe in packet mode while it lives: every write arrives as a packet of
// its own, so the packets read back are the writes made.
class StderrPackets {
 public:
  StderrPackets() {
    if (pipe2(fds_, O_CLOEXEC | O_DIRECT) != 0) throw std::runtime_error("pipe failed");
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fds_[1], 2);
  }
  ~StderrPackets() {
    Restore();
    close(fds_[0]);
  }
  StderrPackets(const StderrPackets&) = delete;
  StderrPackets& operator=(const StderrPackets&) = delete;

  // Ends the capture and gives one text a write.
  std::vector<std::string> Writes() {
    Restore();
    std::vector<std::string> writes;
    char buffer[4096];
    for (ssize_t got = 0; (got = read(fds_[0], buffer, sizeof buffer)) > 0;) {
      writes.emplace_back(buffer, static_cast<std::size_t>(got));
    }
    return writes;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    close(fds_[1]);
  }

  int fds_[2] = {-1, -1};
  int saved_ = -1;
};

TEST(StandardError, EachMessageIsOneWholeLineInOneWrite) {
  const struct {
    std::string message;
    std::string source;  // empty: the program's own name
    std::string line;
  } cases[] = {
      {"proxy port: '80a' is not a valid integer value", "", "lagoonia: proxy port: '80a' is not a valid integer value\n"},
      {"MPR.DLL not found: cannot change password.", "Screen saver",
       "Screen saver: MPR.DLL not found: cannot change password.\n"},
      {"", "", "lagoonia: \n"},
      {std::string(3000, 'x'), "", "lagoonia: " + std::string(3000, 'x') + "\n"},
  };
  for (const auto& c : cases) {
    StderrPackets capture;
    if (c.source.empty()) {
      platform::LogLine(c.message);
    } else {
      platform::LogLine(c.message, c.source);
    }
    EXPECT_EQ(capture.Writes(), std::vector<std::string>{c.line}) << c.line.substr(0, 40);
  }
}

}  // namespace
