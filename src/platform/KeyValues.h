#pragma once
// One key's values as one read of the registry file held them, so that values which belong
// together are all taken from the same moment.
#include <optional>
#include <string>
#include <string_view>

#include "platform/RegDocument.h"
#include "platform/RegValue.h"

namespace platform::registry {

class KeyValues {
 public:
  // `fullKey` as RegDocument names keys ("HKEY_CURRENT_USER\SOFTWARE\..."); an empty one
  // stands for a path that is not valid, a key that never exists.
  KeyValues(RegDocument document, std::string fullKey);

  bool KeyExists() const;
  // The value as stored (possibly unreadable); nullopt when it is absent.
  std::optional<RegValue> Find(std::string_view name) const;

 private:
  RegDocument document_;
  std::string fullKey_;
};

}  // namespace platform::registry
