/*
 * Opens web addresses with an outside program. IsOpenableUrl admits only http or https addresses
 * without control bytes, and OpenUrl checks it first. The program comes from an environment
 * variable or is xdg-open, and starts through posix_spawnp with the address as its only argument,
 * so no shell sees it. SpawnAttributes resets the child's signal state. A detached thread waits
 * for the child so OpenUrl returns at once.
 */
#include "platform/UrlOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

// The child inherits this process's environment through posix_spawnp.
extern char** environ;

namespace platform {
namespace {

// Only the text is lowered, so the prefix must be given in lowercase.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string OpenerProgram() {
  // An unset or empty variable means xdg-open.
  const char* chosen = std::getenv("LAGOONIA_OPENER");
  return chosen != nullptr && *chosen != '\0' ? chosen : "xdg-open";
}

// The child starts with default signal handling and nothing blocked, whatever this process
// has set up for its own threads.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Exec keeps ignored dispositions and the signal mask, so without these a child could inherit
    // an ignored SIGPIPE or blocked SIGTERM and SIGINT.
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace

bool IsOpenableUrl(const std::string& address) {
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  for (const std::string scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(address, scheme)) return address.size() > scheme.size();
  }
  return false;
}

bool OpenUrl(const std::string& address) {
  if (!IsOpenableUrl(address)) return false;
  std::string program = OpenerProgram();
  std::string argument = address;
  // argv needs mutable char pointers, hence the copies.
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  SpawnAttributes attributes;
  pid_t child = 0;
  // posix_spawnp searches PATH when the name has no slash; a failed spawn returns false and leaves
  // no child.
  if (posix_spawnp(&child, program.c_str(), nullptr, attributes.Get(), argv.data(), environ) != 0) {
    return false;
  }
  // Reaped off to the side: the caller goes on at once, and the opener leaves no zombie.
  std::thread([child] {
    // Retries only when a signal interrupts the wait; any other error ends the thread.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform
