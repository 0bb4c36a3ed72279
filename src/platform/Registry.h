#pragma once
// The registry of the platform: keys under the predefined roots with typed values (REG_DWORD,
// REG_SZ), read and written through a TRegistry object as the VCL class does on Windows.
//
// On Linux every key lives in one text file in the REGEDIT4 format that Windows' regedit
// exports and imports, $XDG_CONFIG_HOME/lagoonia/registry.reg (XDG_CONFIG_HOME defaulting to
// ~/.config), for example:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\Velmora Software\Lagoonia Screensaver]
//   "Brightness"=dword:00000100
//   "TDegree"="f"
//
// Texts are written as "..." with \\ and \" escaped, bytes above 127 as they are; a text with
// line breaks or other control bytes is written as hex(1): (its bytes and the terminating
// zero), so every text reads back unchanged. Creating a key writes only its own key header;
// the keys above it exist through it, as on an import.
//
// Every operation goes to the file: nothing is cached between calls. Reads never change the
// disk; each write is a locked, atomic replace of the file (see registry/RegistryFile.h), so
// the screensaver and the settings dialog may run at once. Beyond what the VCL class offers,
// several values can be read from one look at the file (ReadKey) and written in one locked
// replace (WriteValues), so that values which belong together are never seen half-written.
//
// On Windows the keys are the system registry's own (win32/Registry.cpp), with the same rules:
// WriteValues writes under a lock that every process of ours takes, all of the values or none.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/KeyValues.h"
#include "platform/RegValue.h"
#include "platform/RegistryUpdate.h"

namespace platform {

using HKEY = std::uint32_t;
using REGSAM = std::uint32_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// The name of a predefined root ("HKEY_CURRENT_USER"); "" for any other value.
const char* RootKeyName(HKEY root);

// What a value holds, as the VCL reports it.
enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// The registry error. Its texts are the platform's own:
//   "Failed to get data for '<name>'", "Invalid data type for '<name>'",
//   "Failed to set data for '<name>'".
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRegistry {
 public:
  // Root HKEY_CURRENT_USER, access KEY_ALL_ACCESS, no key open; the file at its usual place,
  // taken from the environment now.
  TRegistry();
  // The same over another file (where the registry is a file).
  explicit TRegistry(std::filesystem::path file);
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  ~TRegistry();

  REGSAM Access() const { return access_; }
  void SetAccess(REGSAM access) { access_ = access; }
  HKEY RootKey() const { return root_; }
  // Changing the root closes the open key.
  void SetRootKey(HKEY root);

  // Opens `key`: relative to the open key, or to the root when none is open or `key` begins
  // with a backslash. With `canCreate` a missing key is created with every missing key above
  // it. False when the key does not exist (and may not be created), when its path is not
  // valid, or when creating it fails because the file or its folder cannot be written.
  bool OpenKey(const std::string& key, bool canCreate);
  void CloseKey();
  bool HasCurrentKey() const { return currentKey_.has_value(); }
  // The open key's path below the root, without a leading backslash; empty when none is open.
  std::string CurrentPath() const;

  bool ValueExists(const std::string& name);
  TRegDataType GetDataType(const std::string& name);

  // The REG_DWORD `name`. Raises "Failed to get data for '<name>'" when no key is open or
  // the value is absent, "Invalid data type for '<name>'" when it has another type.
  std::int32_t ReadInteger(const std::string& name);
  // Writes `value` as the REG_DWORD `name`; raises "Failed to set data for '<name>'".
  void WriteInteger(const std::string& name, std::int32_t value);
  // The REG_SZ (or REG_EXPAND_SZ) `name`; empty text when it is absent or no key is open.
  // Raises "Invalid data type for '<name>'" when it has another type.
  std::string ReadString(const std::string& name);
  // Writes `text` as the REG_SZ `name`; raises "Failed to set data for '<name>'".
  void WriteString(const std::string& name, const std::string& text);

  // Where the keys live, as messages name it: the registry file; on Windows the root key.
  const std::filesystem::path& FileName() const;

  // What one read of the file holds of `key` (a path as OpenKey takes it), read without a
  // lock and without changing the disk or saying anything. Needs KEY_QUERY_VALUE access.
  struct KeyRead {
    registry::KeyValues values;
    bool readable = true;  // false: the file exists but could not be read
    std::string problem;   // why the file's content is not used; empty when it is
  };
  KeyRead ReadKey(const std::string& key) const;

  using NamedValues = std::vector<std::pair<std::string, registry::RegValue>>;
  // Writes into `key` (a path as OpenKey takes it, created with every missing key above it)
  // the values that `choose` picks, in the order picked, in one locked, atomic replace of the
  // file: all of them or none. `choose` is given the key as the file holds it under the lock,
  // so what it picks cannot race another writer; when it picks nothing, nothing is written.
  // Needs KEY_SET_VALUE access; the result says why nothing was written.
  registry::UpdateResult WriteValues(
      const std::string& key, const std::function<NamedValues(const registry::KeyValues&)>& choose);

 private:
  // The full path ("HKEY_CURRENT_USER\...") of `key` as OpenKey resolves it; nullopt when
  // it is not valid.
  std::optional<std::string> FullPathOf(const std::string& key) const;
  void WriteValue(const std::string& name, const registry::RegValue& value);

  // The backend's storage, reached once paths, key and access have been checked. `full` is a
  // full key path; ReadStoredKey's is empty when the key's path is not valid.
  bool OpenStoredKey(const std::string& full, bool canCreate);
  // The open key's value; nullopt when it is absent or no key is open.
  std::optional<registry::RegValue> FindValue(const std::string& name);
  // Into the open key; false when it cannot be written.
  bool StoreValue(const std::string& name, const registry::RegValue& value);
  KeyRead ReadStoredKey(const std::string& full) const;
  registry::UpdateResult StoreValues(
      const std::string& full, const std::function<NamedValues(const registry::KeyValues&)>& choose);

  // Where the backend keeps the keys.
  struct Store;
  std::unique_ptr<Store> store_;
  REGSAM access_ = KEY_ALL_ACCESS;
  HKEY root_ = HKEY_CURRENT_USER;
  std::optional<std::string> currentKey_;  // the open key's path below the root
};

}  // namespace platform
