#pragma once
// The registry's one file and the rules for sharing it between processes:
// - a read takes the file as it is and never changes anything on disk;
// - a write takes an exclusive flock on "<file>.lock", re-reads the file, applies its change
//   and replaces the file with a flushed temporary file renamed over it, so a reader or a
//   crash sees the old file or the new one, and concurrent writers never drop each other's
//   values;
// - a file that is not a REGEDIT4 file at all reads as empty, and the next write keeps it
//   beside the new one as "<file>.corrupt-<UTC time>".
#include <filesystem>
#include <functional>
#include <string>

#include "platform/RegDocument.h"
#include "platform/RegistryUpdate.h"

namespace platform::registry {

// What one read of the file found.
struct FileContent {
  RegDocument document;  // empty when the file is missing, unreadable or unparsable
  // False when the file exists but could not be read: what it holds is unknown.
  bool readable = true;
  // Why the file's content is not used (it cannot be read, or it is no registry file), as a
  // sentence for the user; empty when it is used or simply missing.
  std::string problem;
};

class RegistryFile {
 public:
  explicit RegistryFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }

  // The file's content and, when it cannot be used, why; says nothing.
  FileContent ReadContent() const;

  // The file's content; empty when the file is missing, unreadable or unparsable. With
  // `report` the last two are said on standard error, once for this object.
  RegDocument Read(bool report = true);

  // Applies `change` to the current content, re-read under the lock, and writes the result
  // when `change` returns true (it returns false when there is nothing to write). When the
  // file or its folder cannot be written the result says why, and the file is as it was.
  UpdateResult Update(const std::function<bool(RegDocument&)>& change);

 private:
  std::filesystem::path path_;
  bool reportedUnreadable_ = false;
};

}  // namespace platform::registry
