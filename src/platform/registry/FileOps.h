#pragma once
// The few POSIX file operations the registry file needs, with EINTR and short transfers
// handled once here. Every operation that fails leaves the reason in errno.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/registry/UniqueFd.h"

namespace platform::registry {

struct FileBytes {
  int error = 0;          // 0, or the errno of the failed open or read
  bool tooLarge = false;  // more than the limit: the bytes are not read
  std::string bytes;
};

// Reads a whole file of at most `limit` bytes.
FileBytes ReadWholeFile(const std::filesystem::path& path, std::size_t limit);

// Follows symbolic links to the file they end at (the file itself need not exist), so a
// replace writes through a link instead of replacing it.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

// Makes the folder and any missing parents, new ones readable by the owner only. A path that
// exists but is no folder fails with ENOTDIR.
bool MakeDirectories(const std::filesystem::path& folder);

// Flushes a folder's entries (a rename in it) to the disk. A failure is not reported: the
// rename is done and visible either way.
void SyncDirectory(const std::filesystem::path& folder);

bool WriteAll(int fd, const std::string& bytes);

// A temporary file that is deleted unless it was given its final name.
class TempFile {
 public:
  // Creates a unique file in `folder` named `prefix` and six random characters.
  static std::optional<TempFile> Create(const std::filesystem::path& folder,
                                        const std::string& prefix);
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&&) = delete;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  int Fd() const { return fd_.Get(); }
  // Flushes the bytes to the disk and closes the file.
  bool SyncAndClose();
  // Renames the file over `target` atomically; after success nothing is deleted.
  bool RenameOver(const std::filesystem::path& target);

 private:
  TempFile(std::filesystem::path path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

  std::filesystem::path path_;
  UniqueFd fd_;
};

// Holds an exclusive flock on a lock file for as long as it lives.
class FileLock {
 public:
  static std::optional<FileLock> Acquire(const std::filesystem::path& lockFile);

 private:
  explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;  // closing it releases the lock
};

}  // namespace platform::registry
