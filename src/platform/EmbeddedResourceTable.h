#pragma once
// Layout of the generated table of embedded assets (see cmake/Resources.cmake).
#include <cstddef>

struct EmbeddedResourceEntry {
  const char* name;
  const unsigned char* begin;
  const unsigned char* end;
};

extern const EmbeddedResourceEntry kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;
