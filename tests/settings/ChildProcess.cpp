/*
 * Runs test code in forked children. StartChild forks and runs a body, and WaitChild reaps the
 * child and turns a signal death into an exit code. RunUnprivileged uses both: it passes the
 * child's text result back through a pipe, after a root child drops to the kNobody ids.
 */
#include "ChildProcess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace settings_test {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

pid_t StartChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);  // no test-framework teardown in the child
  }
  return pid;
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // SIGKILL (signal 9) gives 137, which the concurrency test expects for a killed writer.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string RunUnprivileged(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  const pid_t pid = StartChild([&]() {
    close(pipeFds[0]);
    std::string result;
    // setgroups and setgid must come before setuid, since once the uid is no longer root the
    // process can no longer change its groups or group id.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 ||
                           setuid(kNobody) != 0)) {
      result = "cannot drop root's rights";
    } else {
      try {
        result = body();
      } catch (const std::exception& error) {
        result = std::string("exception: ") + error.what();
      }
    }
    std::size_t done = 0;
    while (done < result.size()) {
      const ssize_t wrote = write(pipeFds[1], result.data() + done, result.size() - done);
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    close(pipeFds[1]);
    return 0;
  });
  // The parent closes its copy of the write end so read returns end of file once the child closes
  // its own; otherwise the loop below would block for ever.
  close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  while (true) {
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  const int code = WaitChild(pid);
  if (code != 0) result += " (child exit " + std::to_string(code) + ")";
  return result;
}

}  // namespace settings_test
