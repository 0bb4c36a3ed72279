/*
 * Starts the lagoonia-rssdir executable with posix_spawn, either running it to its end with output
 * captured in files (RunRssdir) or keeping it serving (RssdirProcess). Both paths share Spawn and
 * WaitOrKill. Spawn wires stdout and stderr to given descriptors and stdin to /dev/null.
 * WaitOrKill reaps the child within a limit and kills it if it lingers. Output files live in a
 * TempFolder that removes itself, and a RssdirProcess reads the first stdout line through a pipe
 * to learn its port. Each stop path clears pid_ once the child is reaped, so it is not signalled
 * or waited for again.
 */
#include "RssdirProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX declares environ without a header; it hands the test's own environment to the child.
extern char** environ;

namespace rssdir_test {
namespace {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Starts the program with stdout and stderr going to the given descriptors.
pid_t Spawn(const std::vector<std::string>& arguments, int out_fd, int err_fd) {
  // argv_strings owns the text argv points into, so it must stay alive until posix_spawn returns;
  // argv[0] is the executable path itself, as posix_spawn does not search PATH.
  std::vector<std::string> argv_strings = {LAGOONIA_RSSDIR_EXE};
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argv_strings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The dup2 copies at descriptors 1 and 2 survive exec even though out_fd and err_fd are opened
  // close-on-exec.
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
  // stdin reads /dev/null so the program never waits on the test's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns an error number rather than setting errno, so only its result is checked.
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " LAGOONIA_RSSDIR_EXE);
  return pid;
}

// Waits for `pid` up to `limit`; its exit code, -1 for a signal, or nullopt-like -2 on time-out.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // Polled every 5 ms: waitpid with WNOHANG returns 0 while the child runs, its pid once it has
    // ended, and a negative value on error, which is reported like a signal.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int WaitOrKill(pid_t pid, std::chrono::milliseconds limit) {
  const int code = WaitFor(pid, limit);
  if (code != -2) return code;
  // After a time-out the child is killed and reaped so it leaves no zombie; that wait's result is
  // dropped and the caller gets -1, as for any end by a signal.
  kill(pid, SIGKILL);
  WaitFor(pid, std::chrono::seconds(10));
  return -1;
}

// Closes the descriptor it holds when it goes out of scope; a negative value, as from a failed
// open, is held without closing.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rssdir-test-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so afterwards pattern holds the name of the folder it
  // created.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

FinishedRun RunRssdir(const std::vector<std::string>& arguments, std::chrono::seconds limit) {
  TempFolder folder;
  const auto out_path = folder.Path() / "out";
  const auto err_path = folder.Path() / "err";
  FinishedRun run;
  {
    // The block closes the test's copies of both files once the child has been reaped; the
    // contents are read after it, before `folder` removes them at return.
    Descriptor out(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    Descriptor err(open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    const pid_t pid = Spawn(arguments, out.Get(), err.Get());
    run.exit_code = WaitOrKill(pid, limit);
  }
  run.out = ReadWholeFile(out_path);
  run.err = ReadWholeFile(err_path);
  return run;
}

RssdirProcess::RssdirProcess(std::vector<std::string> arguments) {
  // Only "--port" as a separate argument counts; with port 0 the program picks a free port and
  // prints it on its first line.
  if (std::find(arguments.begin(), arguments.end(), "--port") == arguments.end()) {
    arguments.insert(arguments.end(), {"--port", "0"});
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  Descriptor read_end(pipe_fds[0]);
  {
    // The write end is closed right after the spawn so the child holds the only writer; if the
    // child exits before printing, read sees end of file at once instead of waiting out the
    // deadline.
    Descriptor write_end(pipe_fds[1]);
    Descriptor err(open((folder_.Path() / "err").c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    pid_ = Spawn(arguments, write_end.Get(), err.Get());
  }
  // The first line on stdout names the address; stdout is then left alone (it writes no more).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // One line may arrive over several reads, so reading goes on until a newline appears or 20 s
  // pass.
  while (serving_line_.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{read_end.Get(), POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t got = read(read_end.Get(), buffer, sizeof buffer);
    if (got <= 0) break;
    serving_line_.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t colon = serving_line_.rfind(':');
  if (serving_line_.find('\n') != std::string::npos && colon != std::string::npos) {
    port_ = std::atoi(serving_line_.c_str() + colon + 1);
  }
  if (port_ <= 0) {
    // The child is killed and reaped before throwing, since the destructor does not run after a
    // throwing constructor; stderr is read into the message while folder_ still exists.
    StopWith(SIGKILL);
    throw std::runtime_error("lagoonia-rssdir did not start serving; stdout: " + serving_line_ +
                             " stderr: " + ErrorOutput());
  }
}

RssdirProcess::~RssdirProcess() {
  if (pid_ > 0) StopWith(SIGTERM);
}

bool RssdirProcess::IsRunning() {
  if (pid_ <= 0) return false;
  int status = 0;
  // A result of 0 means still running; any other result means the child was reaped or cannot be
  // waited for, and pid_ is cleared so no later call signals a process id that may have been
  // reused.
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

int RssdirProcess::StopWith(int signal_number, std::chrono::seconds limit) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal_number);
  const int code = WaitOrKill(pid_, limit);
  // Cleared after reaping, so a second StopWith returns -1 and the destructor does nothing.
  pid_ = -1;
  return code;
}

// The file is read afresh on each call, so it shows everything written so far, also after the
// process has stopped.
std::string RssdirProcess::ErrorOutput() const { return ReadWholeFile(folder_.Path() / "err"); }

}  // namespace rssdir_test
