// What both registry backends share: the names of the predefined roots and the paths of keys.
#include "platform/RegDocument.h"
#include "platform/Registry.h"

#include <array>

namespace platform {
namespace {

struct RootName {
  HKEY root;
  const char* name;
};

constexpr std::array<RootName, 5> kRootNames = {{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
}};

}  // namespace

const char* RootKeyName(HKEY root) {
  for (const RootName& entry : kRootNames) {
    if (entry.root == root) return entry.name;
  }
  return "";
}

std::optional<std::string> TRegistry::FullPathOf(const std::string& key) const {
  std::string path = key;
  if (!path.empty() && path.front() == '\\') {
    path.erase(0, 1);
  } else if (currentKey_ && !currentKey_->empty()) {
    path = *currentKey_ + "\\" + path;
  }
  return registry::RegDocument::FullKeyPath(RootKeyName(root_), path);
}

}  // namespace platform
