#pragma once
// Layout of the tables of embedded files that cmake/Resources.cmake generates.
#include <cstddef>
#include <span>
#include <string_view>

struct EmbeddedResourceEntry {
  const char* name;  // the file's base name, without its extension
  const unsigned char* begin;
  const unsigned char* end;
};

struct EmbeddedResourceTable {
  const EmbeddedResourceEntry* entries;
  std::size_t count;
};

// The bytes of the entry named `name`; empty when the table has none.
inline std::span<const unsigned char> FindEmbeddedEntry(const EmbeddedResourceTable& table,
                                                        std::string_view name) {
  for (std::size_t i = 0; i < table.count; ++i) {
    const EmbeddedResourceEntry& entry = table.entries[i];
    if (name == entry.name) return {entry.begin, static_cast<std::size_t>(entry.end - entry.begin)};
  }
  return {};
}

// The program's assets.
extern const EmbeddedResourceTable kEmbeddedResources;
