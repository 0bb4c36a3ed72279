#pragma once
// The result of a registry write that stores several values at once.
#include <string>

namespace platform::registry {

struct UpdateResult {
  bool ok = true;
  // When not ok: what failed and the system's reason, e.g.
  // "cannot make the folder '/x/lagoonia': Not a directory".
  std::string error;
};

}  // namespace platform::registry
