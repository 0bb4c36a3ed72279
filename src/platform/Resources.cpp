/*
 * Looks embedded assets up by name in the compiled-in table kEmbeddedResources through
 * FindEmbeddedEntry, and lists the table's names in table order.
 */
#include "platform/Resources.h"

#include "platform/EmbeddedResourceTable.h"

namespace platform {

std::span<const std::uint8_t> FindResource(std::string_view name) {
  return FindEmbeddedEntry(kEmbeddedResources, name);
}

std::vector<std::string_view> ResourceNames() {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < kEmbeddedResources.count; ++i) {
    names.emplace_back(kEmbeddedResources.entries[i].name);
  }
  return names;
}

}  // namespace platform
