/*
 * Windows versions of two platform services: a message box that first writes its text to the log
 * and then blocks until it is closed, and a loaded library that is freed with its object and whose
 * symbols are looked up by name.
 */
#include "platform/SystemDialogs.h"

#include <windows.h>

#include "platform/StandardError.h"
#include "platform/win32/WideText.h"

namespace platform {

void ShowSystemMessageBox(const std::string& caption, const std::string& text) {
  LogLine(text, caption);
  MessageBoxW(nullptr, win32::Widen(text).c_str(), win32::Widen(caption).c_str(),
              MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& name) {
  HMODULE module = LoadLibraryW(win32::Widen(name).c_str());
  // Null when Windows cannot load the library; the system's error is not kept.
  if (module == nullptr) return nullptr;
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(reinterpret_cast<void*>(module)));
}

DynamicLibrary::~DynamicLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* DynamicLibrary::Symbol(const std::string& name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
}

}  // namespace platform
