#include "support/TempSettingsFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace engine_test {

TempSettingsFolder::TempSettingsFolder() {
  std::string pattern = "/tmp/lagoonia-engine-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

TempSettingsFolder::~TempSettingsFolder() {
  std::error_code error;
  std::filesystem::remove_all(root_, error);
}

}  // namespace engine_test
