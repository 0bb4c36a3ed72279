/*
 * POSIX helpers for the registry file: whole-file reads with a size cap, link resolution, folder
 * creation and syncing, complete writes, and RAII types for a temporary file and a file lock. A
 * save is meant to go through them in order: lock, write the TempFile, SyncAndClose, RenameOver,
 * then SyncDirectory.
 */
#include "platform/registry/FileOps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform::registry {
namespace {

// Bounds ResolveLinks, so a cycle of links stops after 16 hops.
constexpr int kMaxLinkDepth = 16;

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
  FileBytes result;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) {
    result.error = errno;
    return result;
  }
  // 64 KiB per read; the loop ends only on a read of 0.
  std::vector<char> buffer(65536);
  while (true) {
    const ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      result.bytes.clear();
      return result;
    }
    if (got == 0) return result;
    // Exactly `limit` bytes is still accepted: with a limit of 100000, reads of 65536 and 34464
    // fit, and one more byte sets tooLarge.
    if (result.bytes.size() + static_cast<std::size_t>(got) > limit) {
      result.tooLarge = true;
      result.bytes.clear();
      return result;
    }
    result.bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

std::filesystem::path ResolveLinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    std::error_code error;
    // Stops at the first path that is no link or cannot be examined, so a missing file ends the
    // walk normally.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) break;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) break;
    // A relative target is taken from the link's own folder: /a/s pointing to ../b/t gives
    // /a/../b/t, which becomes /b/t.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.lexically_normal();
}

bool MakeDirectories(const std::filesystem::path& folder) {
  std::filesystem::path prefix;
  // Each prefix is created in turn; EEXIST is passed over even for a file, which the stat below
  // catches.
  for (const std::filesystem::path& part : folder) {
    prefix /= part;
    // New folders get 0700, further narrowed by the umask.
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

void SyncDirectory(const std::filesystem::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Opening or syncing failures are dropped on purpose.
  if (fd.Valid()) ::fsync(fd.Get());
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  // Loops over short writes and retries EINTR; an empty string writes nothing and succeeds.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

std::optional<TempFile> TempFile::Create(const std::filesystem::path& folder,
                                         const std::string& prefix) {
  std::string pattern = (folder / (prefix + "XXXXXX")).string();
  // mkostemp fills in the six X's in place, so `pattern` now holds the real name.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return TempFile(pattern, UniqueFd(fd));
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::move(other.fd_)) {
  // Clearing the source path keeps its destructor from deleting the file now owned here.
  other.path_.clear();
}

TempFile::~TempFile() {
  // An empty path means the file was renamed into place or moved away.
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool TempFile::SyncAndClose() {
  while (::fsync(fd_.Get()) != 0) {
    if (errno != EINTR) return false;
  }
  return fd_.Close();
}

bool TempFile::RenameOver(const std::filesystem::path& target) {
  if (::rename(path_.c_str(), target.c_str()) != 0) return false;
  // Once renamed, the path names the target, which must not be unlinked.
  path_.clear();
  return true;
}

std::optional<FileLock> FileLock::Acquire(const std::filesystem::path& lockFile) {
  // O_CREAT makes a missing lock file with mode 0600.
  UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
  if (!fd.Valid()) {
    // A lock file that exists but cannot be opened for writing still takes a lock. When
    // there is none, the first failure says why (the second would only say it is missing).
    const int createError = errno;
    // flock works on a read-only descriptor too.
    fd = UniqueFd(::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) {
      if (errno == ENOENT) errno = createError;
      return std::nullopt;
    }
  }
  // Blocks until no other holder has the lock; only EINTR is retried.
  while (::flock(fd.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return FileLock(std::move(fd));
}

}  // namespace platform::registry
