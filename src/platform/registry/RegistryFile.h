#pragma once
// The registry's one file and the rules for sharing it between processes:
// - a read takes the file as it is and never changes anything on disk;
// - a write takes an exclusive flock on "<file>.lock", re-reads the file, applies its one
//   change and replaces the file with a flushed temporary file renamed over it, so a reader
//   or a crash sees the old file or the new one, and concurrent writers never drop each
//   other's values;
// - a file that is not a REGEDIT4 file at all reads as empty, and the next write keeps it
//   beside the new one as "<file>.corrupt-<UTC time>".
#include <filesystem>
#include <functional>

#include "platform/registry/RegDocument.h"

namespace platform::registry {

class RegistryFile {
 public:
  explicit RegistryFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }

  // The file's content; empty when the file is missing, unreadable or unparsable. With
  // `report` the last two are said on standard error, once for this object.
  RegDocument Read(bool report = true);

  // Applies `change` to the current content and writes the result; false when the file or
  // its folder cannot be written, in which case the file is as it was.
  bool Update(const std::function<void(RegDocument&)>& change);

 private:
  std::filesystem::path path_;
  bool reportedUnreadable_ = false;
};

}  // namespace platform::registry
