#pragma once
// An X server with two displays side by side, as RandR reports them to programs: Xorg with
// the dummy video driver, its second output switched on with xrandr. Starting it points
// DISPLAY at it; it ends with the object.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

class TwoDisplayXServer {
 public:
  // The primary display's size, and the second's, right of it with their tops aligned.
  static constexpr int kPrimaryWidth = 1280;
  static constexpr int kPrimaryHeight = 1024;
  static constexpr int kSecondWidth = 1024;
  static constexpr int kSecondHeight = 768;

  TwoDisplayXServer() {
    char pattern[] = "/tmp/lagoonia-xorg-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::ofstream(folder_ / "xorg.conf")
        << "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n  VideoRam 256000\n"
        << "  Option \"Monitor-DUMMY0\" \"primary\"\nEndSection\n"
        << "Section \"Monitor\"\n  Identifier \"primary\"\n  HorizSync 5.0-1000.0\n  VertRefresh 5.0-200.0\n"
        << "  Option \"PreferredMode\" \"1280x1024\"\nEndSection\n"
        << "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n  Monitor \"primary\"\n"
        << "  DefaultDepth 24\n  SubSection \"Display\"\n    Depth 24\n    Virtual 2304 1024\n"
        << "  EndSubSection\nEndSection\n";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int serverEnd = dup(fds[1]);
    close(fds[1]);
    const std::string config = (folder_ / "xorg.conf").string();
    const std::string log = (folder_ / "xorg.log").string();
    std::vector<std::string> arguments{"Xorg",      "-displayfd", std::to_string(serverEnd), "-config", config,
                                       "-logfile",  log,          "-nolisten",               "tcp",     "-noreset",
                                       "-novtswitch", "-sharevts"};
    pid_ = Spawn(arguments);
    close(serverEnd);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid_ == 0 || number.empty()) throw std::runtime_error("Xorg with the dummy driver did not start; see " + log);
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    // The second output has no monitor of its own: give it a mode and place it. Then a full
    // query: until the server is polled, clients that ask for its current outputs (as SDL
    // does) still see one display.
    if (Run({"xrandr", "--addmode", "DUMMY1", "1024x768"}) != 0 ||
        Run({"xrandr", "--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"}) != 0 ||
        Run({"xrandr", "--query"}) != 0) {
      throw std::runtime_error("xrandr could not switch the second display on");
    }
  }
  ~TwoDisplayXServer() {
    if (pid_ != 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TwoDisplayXServer(const TwoDisplayXServer&) = delete;
  TwoDisplayXServer& operator=(const TwoDisplayXServer&) = delete;

  const std::string& Display() const { return display_; }

 private:
  static pid_t Spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : 0;
  }

  static int Run(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments);
    if (pid == 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path folder_;
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace test_support
