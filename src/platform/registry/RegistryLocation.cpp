/*
 * Builds the registry file's path: an absolute XDG_CONFIG_HOME, else the home folder plus .config,
 * then the folder and file names. The home folder is an absolute HOME, else the real user's
 * password entry.
 */
#include "platform/registry/RegistryLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform::registry {
namespace {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  // When the entry's strings outgrow this buffer, the lookup fails and the path comes back empty.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultRegistryFile() {
  std::filesystem::path configHome;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    configHome = xdg;
  } else if (const std::filesystem::path home = HomeFolder(); !home.empty()) {
    configHome = home / ".config";
  } else {
    return {};
  }
  return configHome / kRegistryFolderName / kRegistryFileName;
}

}  // namespace platform::registry
