#pragma once
// Real processes for the tests that need them: writers racing each other, a writer killed
// mid-write, a user without root's rights.
#include <sys/types.h>

#include <functional>
#include <string>

namespace settings_test {

// Forks a child that runs `body` and exits with its result (an escaping exception exits 99).
pid_t StartChild(const std::function<int()>& body);
// Waits for the child: its exit code, or 128 + the signal that ended it.
int WaitChild(pid_t pid);

// Runs `body` in a child process, without root's rights when the tests run as root (as the
// user "nobody"), and gives back the text it returned, or "exception: <what>".
std::string RunUnprivileged(const std::function<std::string()>& body);

}  // namespace settings_test
