#pragma once
// A REGEDIT4 file held as its lines. The lines the store understands (the header, key
// headers of known roots, value lines under them) are read; every other line (comments,
// deletions, keys of unknown roots, anything malformed) is carried along unchanged, so
// writing one value changes only that value's lines.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegValue.h"

namespace platform::registry {

class RegDocument {
 public:
  // A file with only the header.
  static RegDocument Empty();
  // nullopt when `bytes` is not a REGEDIT4 file at all (another first line, or binary data).
  static std::optional<RegDocument> Parse(std::string_view bytes);

  std::string Serialize() const;

  // `key` is a full path such as "HKEY_CURRENT_USER\SOFTWARE\Brand"; keys and value names
  // compare without regard to ASCII letter case, as the Windows registry does. A key exists
  // when it has a key header of its own or a key below it has one.
  bool KeyExists(std::string_view key) const;
  // The value (the last line of that name wins, as on an import); nullopt when absent.
  std::optional<RegValue> FindValue(std::string_view key, std::string_view name) const;

  // Adds a key header for `key` unless the key exists already.
  void EnsureKey(std::string_view key);
  // Replaces the value's lines in place, or adds them at the end of the key's last block.
  void SetValue(std::string_view key, std::string_view name, const RegValue& value);

  // "HKEY_CURRENT_USER\A\B" for a root name and a relative path whose parts are checked;
  // nullopt for an unknown root or an empty or unwritable part.
  static std::optional<std::string> FullKeyPath(std::string_view root, std::string_view path);
  // The path below the root of a full path: "A\B" of "HKEY_CURRENT_USER\A\B".
  static std::string PathBelowRoot(std::string_view full);

 private:
  // OtherKey: a key header the store does not take (a deletion, an unknown root); it ends
  // the block above it like any key header.
  enum class Kind { Header, Key, OtherKey, Value, Other };
  struct Entry {
    Kind kind = Kind::Other;
    std::vector<std::string> lines;  // as in the file, without the '\n' (a '\r' stays)
    std::string foldedKey;           // Key: its path; Value: the path of its key
    std::string foldedName;          // Value only
    RegValue value;                  // Value only
  };

  RegDocument() = default;
  Entry MakeEntry(Kind kind, std::vector<std::string> lines) const;
  static bool IsBlank(const Entry& entry);
  static bool EndsOpen(const Entry& entry);
  std::optional<std::size_t> LastValueIndex(std::string_view foldedKey,
                                            std::string_view foldedName) const;
  std::optional<std::size_t> LastKeyIndex(std::string_view foldedKey) const;
  // A new key block at the end: blank line, key header, the value if any, blank line.
  void AppendBlock(std::string_view key, std::optional<Entry> value);

  std::vector<Entry> entries_;
  std::string lineEndExtra_;  // "\r" in a file with Windows line ends, so added lines match
};

}  // namespace platform::registry
