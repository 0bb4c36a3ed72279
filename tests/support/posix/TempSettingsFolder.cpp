/*
 * Gives each test its own XDG_CONFIG_HOME, a fresh folder under /tmp, and puts back or unsets the
 * old value before deleting the folder.
 */
#include "support/TempSettingsFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine_test {

TempSettingsFolder::TempSettingsFolder() {
  std::string pattern = "/tmp/lagoonia-engine-XXXXXX";
  // mkdtemp fills in the six X's in place, so pattern then names the folder it made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  if (const char* previous = std::getenv("XDG_CONFIG_HOME")) previousConfigHome_ = previous;
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

TempSettingsFolder::~TempSettingsFolder() {
  if (previousConfigHome_) {
    setenv("XDG_CONFIG_HOME", previousConfigHome_->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::error_code error;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(root_, error);
}

void TempSettingsFolder::Clear() const { std::filesystem::remove_all(root_ / "lagoonia"); }

}  // namespace engine_test
