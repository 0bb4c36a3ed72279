#include "platform/Resources.h"

#include "platform/EmbeddedResourceTable.h"

namespace platform {

std::span<const std::uint8_t> FindResource(std::string_view name) {
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResourceEntry& entry = kEmbeddedResources[i];
    if (entry.name != nullptr && name == entry.name) {
      return {entry.begin, static_cast<std::size_t>(entry.end - entry.begin)};
    }
  }
  return {};
}

std::vector<std::string_view> ResourceNames() {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    if (kEmbeddedResources[i].name != nullptr) names.emplace_back(kEmbeddedResources[i].name);
  }
  return names;
}

}  // namespace platform
