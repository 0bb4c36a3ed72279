#pragma once
// Settings of a test's own, so that no test sees another's: where the settings are a file, a
// throw-away folder made the XDG_CONFIG_HOME of the process (the previous value is put back
// when the object goes); on Windows, the settings key removed when the object is made and when
// it goes.
#include <filesystem>
#include <optional>
#include <string>

namespace engine_test {

class TempSettingsFolder {
 public:
  TempSettingsFolder();
  ~TempSettingsFolder();
  TempSettingsFolder(const TempSettingsFolder&) = delete;
  TempSettingsFolder& operator=(const TempSettingsFolder&) = delete;
  // Removes the settings, as before a first run.
  void Clear() const;
  // The folder that holds the settings file; empty where there is none.
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::optional<std::string> previousConfigHome_;
};

}  // namespace engine_test
