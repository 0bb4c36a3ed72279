#include "platform/sdl/QuietAudioLibraries.h"

#include <dlfcn.h>

namespace platform {
namespace {

extern "C" void DiscardAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace

std::shared_ptr<void> QuietAudioLibraries() {
  // The same library that SDL loads for its ALSA output: the handler set here is the one it
  // meets. Given back when the player is done.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return {};
  const auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(DiscardAlsaError);
  return std::shared_ptr<void>(alsa, [set](void* library) {
    if (set != nullptr) set(nullptr);
    dlclose(library);
  });
}

}  // namespace platform
