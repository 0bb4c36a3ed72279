#pragma once
// Message boxes that belong to no window of ours, and dynamic libraries.
#include <memory>
#include <string>

namespace platform {

// A modal box with one OK button; written to standard error as well, and only there where no
// display can show it.
void ShowSystemMessageBox(const std::string& caption, const std::string& text);

class DynamicLibrary {
 public:
  // Null when the library cannot be loaded.
  static std::unique_ptr<DynamicLibrary> Load(const std::string& name);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  void* Symbol(const std::string& name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace platform
