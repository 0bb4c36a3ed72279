#include "platform/registry/RegistryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

#include "platform/registry/FileOps.h"

namespace platform::registry {
namespace {

// Far beyond any real settings file; a bigger one is treated as not a registry file.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Another writer that died mid-write leaves its temporary file behind; under the lock no
// other writer is busy, so every such file is stale.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      ::unlink((folder / name).c_str());
    }
  }
  ::closedir(dir);
}

// Gives the unparsable file a name of its own beside it. A hard link keeps the file in
// place too, so the settings file never goes missing; where links are not supported it is
// renamed.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& target) {
  const std::string base = target.string() + ".corrupt-" + UtcStamp();
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (::link(target.c_str(), aside.c_str()) == 0) return aside;
    if (errno == EEXIST) continue;
    struct stat info {};
    if (::lstat(aside.c_str(), &info) == 0) continue;
    if (::rename(target.c_str(), aside.c_str()) == 0) return aside;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

RegistryFile::RegistryFile(std::filesystem::path path) : path_(std::move(path)) {}

RegDocument RegistryFile::Read(bool report) {
  if (path_.empty()) return RegDocument::Empty();
  const FileBytes file = ReadWholeFile(path_, kMaxFileBytes);
  if (file.error == ENOENT || file.error == ENOTDIR) return RegDocument::Empty();
  if (file.error != 0) {
    if (report && !reportedUnreadable_) {
      std::cerr << "lagoonia: cannot read the settings file '" << path_.string()
                << "': " << std::strerror(file.error) << "; its settings are not used.\n";
    }
    reportedUnreadable_ = reportedUnreadable_ || report;
    return RegDocument::Empty();
  }
  std::optional<RegDocument> document;
  if (!file.tooLarge) document = RegDocument::Parse(file.bytes);
  if (!document) {
    if (report && !reportedUnreadable_) {
      std::cerr << "lagoonia: the settings file '" << path_.string()
                << "' is not a REGEDIT4 registry file; its settings are not used. It will be"
                   " kept beside the new file when settings are next saved.\n";
    }
    reportedUnreadable_ = reportedUnreadable_ || report;
    return RegDocument::Empty();
  }
  return std::move(*document);
}

bool RegistryFile::Update(const std::function<void(RegDocument&)>& change) {
  if (path_.empty()) return false;
  const std::filesystem::path target = ResolveLinks(path_);
  const std::filesystem::path folder = target.parent_path();
  const std::string name = target.filename().string();
  if (!MakeDirectories(folder)) return false;
  const auto lock = FileLock::Acquire(folder / (name + ".lock"));
  if (!lock) return false;
  RemoveStaleTemporaries(folder, name + ".tmp-");

  const FileBytes file = ReadWholeFile(target, kMaxFileBytes);
  const bool exists = file.error == 0;
  if (!exists && file.error != ENOENT) return false;  // never replace what could not be read
  std::optional<RegDocument> document =
      exists && !file.tooLarge ? RegDocument::Parse(file.bytes) : std::nullopt;
  const bool corrupt = exists && !document;
  if (!document) document = RegDocument::Empty();

  mode_t mode = 0600;
  if (exists) {
    // Renaming would replace even a read-only file; a file the user cannot write stays.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return false;
    mode = info.st_mode & 07777;
  }
  change(*document);

  auto temp = TempFile::Create(folder, name + ".tmp-");
  if (!temp) return false;
  if (!WriteAll(temp->Fd(), document->Serialize()) || ::fchmod(temp->Fd(), mode) != 0 ||
      !temp->SyncAndClose()) {
    return false;
  }
  std::optional<std::filesystem::path> aside;
  if (corrupt) {
    aside = KeepAside(target);
    if (!aside) return false;
  }
  if (!temp->RenameOver(target)) return false;
  SyncDirectory(folder);
  if (aside) {
    std::cerr << "lagoonia: the settings file '" << target.string()
              << "' was not a REGEDIT4 registry file; it is kept as '" << aside->string()
              << "' and a new settings file was started.\n";
  }
  return true;
}

}  // namespace platform::registry
