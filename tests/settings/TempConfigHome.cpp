/*
 * Gives one test a throw-away XDG_CONFIG_HOME below the settings folder's root, and adds helpers
 * that read and write a file's raw bytes and take a stat snapshot of a file. The constructor opens
 * the root to other users and points the variable at <Root>/config. Reset and the destructor
 * delete that config tree through RemoveTree. RemoveTree first gives the owner back full rights on
 * every folder, so folders a test made unwritable can still be emptied. Two FileIdentity snapshots
 * are equal only when inode, modification time and size all match.
 */
#include "TempConfigHome.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace settings_test {

TempConfigHome::TempConfigHome() {
  // Reachable by an unprivileged user, for the tests that drop root's rights.
  std::filesystem::permissions(Root(), std::filesystem::perms(0755));
  // The last argument 1 overwrites any value already set. The config folder itself is not made
  // here, so the first write has to create it.
  setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
}

namespace {

// Removes a tree even where a test took away the write permission of its folders.
void RemoveTree(const std::filesystem::path& root) {
  // Every call below takes the error_code overload, so a missing tree or an unreadable entry is
  // skipped instead of throwing.
  std::error_code error;
  // symlink_status keeps a root that is a symlink from being followed, so the rights of its target
  // are left alone.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(root, error))) {
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
  }
  // Each folder gets its rights when it is visited, which is before increment descends into it.
  // This is why a locked child can still be opened.
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, error);
    }
  }
  std::filesystem::remove_all(root, error);
}

}  // namespace

// The settings folder then puts XDG_CONFIG_HOME back and removes the rest.
TempConfigHome::~TempConfigHome() { Reset(); }

// Only the config home is removed. Root stays, and XDG_CONFIG_HOME keeps pointing at a path that
// can be made again.
void TempConfigHome::Reset() const { RemoveTree(ConfigHome()); }

void TempConfigHome::WriteFile(const std::string& bytes) const {
  // This overload throws if the folders cannot be made. It does nothing when they already exist.
  std::filesystem::create_directories(Folder());
  WriteBytes(File(), bytes);
}

std::optional<std::string> TempConfigHome::ReadFile() const { return ReadBytes(File()); }

std::vector<std::string> TempConfigHome::FolderEntries() const {
  std::vector<std::string> names;
  std::error_code error;
  // A missing folder sets `error` and yields the end iterator, so the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted so that results do not depend on the order the filesystem lists entries in.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The stream is binary, so every byte comes back unchanged, NULs and line endings included.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A stream that failed to open also fails the write, so this single check covers both cases.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool FileIdentity::operator==(const FileIdentity& other) const {
  return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec && size == other.size;
}

FileIdentity IdentityOf(const std::filesystem::path& path) {
  struct stat info {};
  FileIdentity identity;
  // When stat fails, the snapshot stays all zero.
  if (::stat(path.c_str(), &info) == 0) {
    identity.inode = info.st_ino;
    identity.modified = info.st_mtim;
    identity.size = info.st_size;
  }
  return identity;
}

}  // namespace settings_test
