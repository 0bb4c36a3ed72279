/*
 * Thin wrapper over dlopen, dlsym and dlclose: the object owns one library handle for its
 * lifetime.
 */
#include <dlfcn.h>

#include "platform/SystemDialogs.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& name) {
  // RTLD_NOW resolves every symbol at load, so a library with missing symbols fails here rather
  // than on first call; RTLD_LOCAL keeps its symbols out of later lookups.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { dlclose(handle_); }

// Null when the symbol is absent.
void* DynamicLibrary::Symbol(const std::string& name) const { return dlsym(handle_, name.c_str()); }

}  // namespace platform
