#include "platform/registry/RegistryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "platform/StandardError.h"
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

// The failed step and errno's reason; read at once, before anything can change errno.
UpdateResult Failed(const std::string& what) { return {false, what + ": " + std::strerror(errno)}; }

}  // namespace

RegistryFile::RegistryFile(std::filesystem::path path) : path_(std::move(path)) {}

FileContent RegistryFile::ReadContent() const {
  if (path_.empty()) return {RegDocument::Empty(), true, {}};
  const FileBytes file = ReadWholeFile(path_, kMaxFileBytes);
  if (file.error == ENOENT || file.error == ENOTDIR) return {RegDocument::Empty(), true, {}};
  if (file.error != 0) {
    return {RegDocument::Empty(), false,
            "cannot read the settings file '" + path_.string() + "': " +
                std::strerror(file.error) + "; its settings are not used."};
  }
  std::optional<RegDocument> document;
  if (!file.tooLarge) document = RegDocument::Parse(file.bytes);
  if (!document) {
    return {RegDocument::Empty(), true,
            "the settings file '" + path_.string() +
                "' is not a REGEDIT4 registry file; its settings are not used. It will be kept"
                " beside the new file when settings are next saved."};
  }
  return {std::move(*document), true, {}};
}

RegDocument RegistryFile::Read(bool report) {
  FileContent content = ReadContent();
  if (!content.problem.empty()) {
    if (report && !reportedUnreadable_) LogLine(content.problem);
    reportedUnreadable_ = reportedUnreadable_ || report;
  }
  return std::move(content.document);
}

UpdateResult RegistryFile::Update(const std::function<bool(RegDocument&)>& change) {
  if (path_.empty()) return {false, "no settings folder: neither XDG_CONFIG_HOME nor a home folder is set"};
  const std::filesystem::path target = ResolveLinks(path_);
  const std::filesystem::path folder = target.parent_path();
  const std::string name = target.filename().string();
  if (!MakeDirectories(folder)) return Failed("cannot make the folder '" + folder.string() + "'");
  const std::filesystem::path lockFile = folder / (name + ".lock");
  const auto lock = FileLock::Acquire(lockFile);
  if (!lock) return Failed("cannot lock '" + lockFile.string() + "'");
  RemoveStaleTemporaries(folder, name + ".tmp-");

  const FileBytes file = ReadWholeFile(target, kMaxFileBytes);
  const bool exists = file.error == 0;
  if (!exists && file.error != ENOENT) {  // never replace what could not be read
    errno = file.error;
    return Failed("cannot read it");
  }
  std::optional<RegDocument> document =
      exists && !file.tooLarge ? RegDocument::Parse(file.bytes) : std::nullopt;
  const bool corrupt = exists && !document;
  if (!document) document = RegDocument::Empty();

  mode_t mode = 0600;
  if (exists) {
    // Renaming would replace even a read-only file; a file the user cannot write stays.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Failed("cannot write it");
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return Failed("cannot read its permissions");
    mode = info.st_mode & 07777;
  }
  if (!change(*document)) return {};

  auto temp = TempFile::Create(folder, name + ".tmp-");
  if (!temp) return Failed("cannot create a new file in '" + folder.string() + "'");
  if (!WriteAll(temp->Fd(), document->Serialize()) || ::fchmod(temp->Fd(), mode) != 0 ||
      !temp->SyncAndClose()) {
    return Failed("cannot write the new file");
  }
  std::optional<std::filesystem::path> aside;
  if (corrupt) {
    aside = KeepAside(target);
    if (!aside) return Failed("cannot keep the old file aside");
  }
  if (!temp->RenameOver(target)) return Failed("cannot replace it");
  SyncDirectory(folder);
  if (aside) {
    LogLine("the settings file '" + target.string() + "' was not a REGEDIT4 registry file; it is kept as '" +
            aside->string() + "' and a new settings file was started.");
  }
  return {};
}

}  // namespace platform::registry
