/*
 * Answers from the document held since construction; an empty key reads as an absent key with no
 * values, without consulting the document.
 */
#include "platform/KeyValues.h"

#include <utility>

namespace platform::registry {

KeyValues::KeyValues(RegDocument document, std::string fullKey)
    : document_(std::move(document)), fullKey_(std::move(fullKey)) {}

bool KeyValues::KeyExists() const { return !fullKey_.empty() && document_.KeyExists(fullKey_); }

std::optional<RegValue> KeyValues::Find(std::string_view name) const {
  if (fullKey_.empty()) return std::nullopt;
  return document_.FindValue(fullKey_, name);
}

}  // namespace platform::registry
