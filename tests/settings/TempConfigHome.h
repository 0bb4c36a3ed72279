#pragma once
// A throw-away XDG_CONFIG_HOME for one test, below a TempSettingsFolder (which puts the
// variable back and removes the folder afterwards): the registry file lives in it, and the
// tests read and write its bytes.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TempSettingsFolder.h"

namespace settings_test {

class TempConfigHome {
 public:
  TempConfigHome();
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;
  ~TempConfigHome();

  // The temporary folder; XDG_CONFIG_HOME is <Root>/config, which does not exist yet.
  const std::filesystem::path& Root() const { return folder_.Root(); }
  std::filesystem::path ConfigHome() const { return Root() / "config"; }
  std::filesystem::path Folder() const { return ConfigHome() / "lagoonia"; }
  std::filesystem::path File() const { return Folder() / "registry.reg"; }

  // Removes everything under the config home, to start a case afresh.
  void Reset() const;
  // Writes the registry file (making its folder) with exactly `bytes`.
  void WriteFile(const std::string& bytes) const;
  // The registry file's bytes; nullopt when it does not exist.
  std::optional<std::string> ReadFile() const;
  // The names in the registry folder, sorted; empty when it does not exist.
  std::vector<std::string> FolderEntries() const;

 private:
  engine_test::TempSettingsFolder folder_;
};

// Bytes of any file; nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

struct FileIdentity {
  ino_t inode = 0;
  timespec modified{};
  off_t size = 0;
  bool operator==(const FileIdentity& other) const;
};
FileIdentity IdentityOf(const std::filesystem::path& path);

}  // namespace settings_test
