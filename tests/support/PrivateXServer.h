#pragma once
// An X server of the test's own (Xvfb on a free display number), so that real input and pixel
// reads of one test program cannot meet the windows and the pointer of another program that
// runs at the same time on the shared server. Starting it points DISPLAY at it; it ends with
// the process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

class PrivateXServer {
 public:
  // `extra`: further server options, such as "-extension MIT-SHM" to turn an extension off.
  explicit PrivateXServer(const std::string& screen = "1280x1024x24", const std::vector<std::string>& extra = {}) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // The write end goes to the server (without close-on-exec), which writes its display
    // number there once it accepts connections.
    const int serverEnd = dup(fds[1]);
    close(fds[1]);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", std::to_string(serverEnd), "-screen", "0", screen,
                                       "-nolisten", "tcp", "-noreset"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(serverEnd);
    if (failed != 0) {
      close(fds[0]);
      throw std::runtime_error("cannot start Xvfb");
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
  }
  ~PrivateXServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// The one private server of this test process, started on first use. It must outlive every
// connection to it (the toolkit keeps its connection until the process ends), so it lives as
// long as the process.
inline PrivateXServer& ProcessXServer() {
  static PrivateXServer server;
  return server;
}

}  // namespace test_support
