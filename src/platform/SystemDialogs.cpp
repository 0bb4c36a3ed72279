/*
 * Echoes a message box to standard error and then shows it through SDL, and wraps dlopen, dlsym
 * and dlclose in an object that closes its library when destroyed.
 */
#include "platform/SystemDialogs.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

namespace platform {

void ShowSystemMessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& name) {
  // RTLD_NOW resolves every symbol at load time, so a library with an unresolved symbol fails here
  // and Load returns null.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { dlclose(handle_); }

void* DynamicLibrary::Symbol(const std::string& name) const { return dlsym(handle_, name.c_str()); }

}  // namespace platform
