/*
 * Starts a program with posix_spawn, with its standard input read from /dev/null and its standard
 * output and error written to two files made by mkstemp. Extra environment entries replace
 * inherited ones of the same name. WaitExit polls waitpid without blocking until the child ends or
 * a time bound passes, and keeps the exit code; Running is a WaitExit that does not wait. The
 * destructor kills and reaps a child that was never seen to end, then removes both files, so the
 * captured text must be read while the object lives.
 */
#pragma once
// Runs the real lagoonia executable (or any program) as a child process for end-to-end tests:
// arguments, extra environment, standard output and standard error captured to files, exit
// status with a bound on the wait.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

class ProgramProcess {
 public:
  ProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnvironment = {}) {
    errorPath_ = TemporaryFile("/tmp/lagoonia-stderr-XXXXXX");
    outputPath_ = TemporaryFile("/tmp/lagoonia-stdout-XXXXXX");

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argp;
    for (std::string& argument : argv) argp.push_back(argument.data());
    argp.push_back(nullptr);

    // The extra entries replace the inherited ones of the same name.
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string inherited = *entry;
      // The name keeps its '=', so "HOME=" matches an extra "HOME=/x" but not "HOMEDIR=/y". An
      // inherited entry with no '=' gives an empty name, and every extra entry starts with an
      // empty name.
      const std::string name = inherited.substr(0, inherited.find('=') + 1);
      bool replaced = false;
      for (const std::string& extra : extraEnvironment) replaced = replaced || extra.rfind(name, 0) == 0;
      if (!replaced) env.push_back(inherited);
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files already exist from mkstemp, so they open with O_TRUNC and no O_CREAT.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath_.c_str(), O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath_.c_str(), O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // posix_spawn does no PATH search, so the program must be given as a path.
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + program);
  }

  ~ProgramProcess() {
    if (!status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::remove(errorPath_.c_str());
    std::remove(outputPath_.c_str());
  }

  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // The exit code once the process has ended within `limit` (-1 for a signal), else nullopt.
  std::optional<int> WaitExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int raw = 0;
      // WNOHANG returns at once. Any end other than a normal exit, such as a signal, is stored as
      // -1. A limit of 0 makes exactly one check before nullopt.
      const pid_t done = waitpid(pid_, &raw, WNOHANG);
      if (done == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }

  bool Running() { return !WaitExit(std::chrono::milliseconds(0)).has_value(); }

  void Signal(int signal) { kill(pid_, signal); }

  std::string ErrorOutput() const { return Contents(errorPath_); }
  std::string StandardOutput() const { return Contents(outputPath_); }

 private:
  static std::string TemporaryFile(std::string pattern) {
    // mkstemp fills in the X's in place and creates the file; the name is kept and the descriptor
    // is closed.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return pattern;
  }
  static std::string Contents(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  pid_t pid_ = 0;
  std::optional<int> status_;
  std::string errorPath_;
  std::string outputPath_;
};

}  // namespace test_support
