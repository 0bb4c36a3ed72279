#include "platform/UrlOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {
namespace {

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

// The address goes as the one argument of `xdg-open` (found on PATH), started without a shell,
// so no byte of it is ever interpreted. The opener runs on its own and is reaped when it ends,
// so no zombie stays behind.
class XdgUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& address) override;
};

}  // namespace

bool XdgUrlOpener::Open(const std::string& address) {
  if (!IsOpenableUrl(address)) return false;
  std::string program = "xdg-open";
  std::string argument = address;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  SpawnAttributes attributes;
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, attributes.Get(), argv.data(), environ) != 0) {
    return false;
  }
  // Reaped off to the side: the caller goes on at once, and the opener leaves no zombie.
  std::thread([child] {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::unique_ptr<UrlOpener> CreateSystemUrlOpener() { return std::make_unique<XdgUrlOpener>(); }

}  // namespace platform
