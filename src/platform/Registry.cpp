// What both registry backends share: the names of the predefined roots, the paths of keys, the
// access mask, and the typed values with their errors. Each backend keeps only its storage
// (registry/Registry.cpp: the file; win32/Registry.cpp: the system registry).
#include "platform/Registry.h"

#include <array>
#include <utility>

#include "platform/RegDocument.h"

namespace platform {
namespace {

struct RootName {
  HKEY root;
  const char* name;
};

// The five predefined roots with the names that RootKeyName returns and that FullPathOf passes on
// as the first part of a full path; a root outside the table has no name here.
constexpr std::array<RootName, 5> kRootNames = {{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
}};

// These three build the exception texts documented on ERegistryException, each quoting the value's
// name, e.g. "Failed to get data for 'Brightness'".
ERegistryException GetDataFailed(const std::string& name) {
  return ERegistryException("Failed to get data for '" + name + "'");
}

ERegistryException InvalidDataType(const std::string& name) {
  return ERegistryException("Invalid data type for '" + name + "'");
}

ERegistryException SetDataFailed(const std::string& name) {
  return ERegistryException("Failed to set data for '" + name + "'");
}

}  // namespace

// Linear search over the five entries; any other HKEY gives "" rather than null, so the result can
// always be concatenated or passed on as text.
const char* RootKeyName(HKEY root) {
  for (const RootName& entry : kRootNames) {
    if (entry.root == root) return entry.name;
  }
  return "";
}

// A key with a leading backslash drops it and resolves from the root, ignoring the open key; any
// other key is appended to the open key's path. With "SOFTWARE\A" open, "B" becomes "SOFTWARE\A\B"
// and "\B" becomes "B", then FullKeyPath combines it with the root's name.
std::optional<std::string> TRegistry::FullPathOf(const std::string& key) const {
  std::string path = key;
  if (!path.empty() && path.front() == '\\') {
    path.erase(0, 1);
  } else if (currentKey_ && !currentKey_->empty()) {
    path = *currentKey_ + "\\" + path;
  }
  return registry::RegDocument::FullKeyPath(RootKeyName(root_), path);
}

// currentKey_ changes only after the storage step succeeds, so a failed open leaves the previously
// open key (or none) in place; the path is kept without its root name.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const auto full = FullPathOf(key);
  if (!full) return false;
  if (!OpenStoredKey(*full, canCreate)) return false;
  currentKey_ = registry::RegDocument::PathBelowRoot(*full);
  return true;
}

std::string TRegistry::CurrentPath() const { return currentKey_.value_or(std::string()); }

bool TRegistry::ValueExists(const std::string& name) { return FindValue(name).has_value(); }

// Absent or unreadable values give rdUnknown, as do types other than the four listed.
TRegDataType TRegistry::GetDataType(const std::string& name) {
  const auto value = FindValue(name);
  if (!value || !value->readable) return TRegDataType::rdUnknown;
  switch (value->type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    default: return TRegDataType::rdUnknown;
  }
}

// Unlike ReadString, a missing value raises GetDataFailed here; access is checked before the
// storage is looked at.
std::int32_t TRegistry::ReadInteger(const std::string& name) {
  if ((access_ & KEY_QUERY_VALUE) == 0) throw GetDataFailed(name);
  const auto value = FindValue(name);
  if (!value) throw GetDataFailed(name);
  std::int32_t number = 0;
  if (!registry::DecodeDWord(*value, number)) throw InvalidDataType(name);
  return number;
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  WriteValue(name, registry::MakeDWordValue(value));
}

// An absent value gives empty text, but missing read access still raises GetDataFailed.
std::string TRegistry::ReadString(const std::string& name) {
  if ((access_ & KEY_QUERY_VALUE) == 0) throw GetDataFailed(name);
  const auto value = FindValue(name);
  if (!value) return std::string();
  std::string text;
  if (!registry::DecodeString(*value, text)) throw InvalidDataType(name);
  return text;
}

void TRegistry::WriteString(const std::string& name, const std::string& text) {
  WriteValue(name, registry::MakeStringValue(text));
}

void TRegistry::WriteValue(const std::string& name, const registry::RegValue& value) {
  // Short-circuit order: StoreValue is only reached with a key open and write access; all three
  // failures raise the same SetDataFailed.
  if (!currentKey_ || (access_ & KEY_SET_VALUE) == 0 || !StoreValue(name, value)) {
    throw SetDataFailed(name);
  }
}

TRegistry::KeyRead TRegistry::ReadKey(const std::string& key) const {
  // Without read access, an empty key marked unreadable with this reason comes back without
  // touching storage.
  if ((access_ & KEY_QUERY_VALUE) == 0) {
    return {registry::KeyValues(registry::RegDocument::Empty(), std::string()), false,
            "the registry object was not given read access"};
  }
  // An invalid path becomes the empty string, which ReadStoredKey takes to mean the key's path is
  // not valid.
  return ReadStoredKey(FullPathOf(key).value_or(std::string()));
}

registry::UpdateResult TRegistry::WriteValues(
    const std::string& key, const std::function<NamedValues(const registry::KeyValues&)>& choose) {
  // The path is checked before access; neither failure calls `choose` or reaches storage.
  const auto full = FullPathOf(key);
  if (!full) return {false, "'" + key + "' is not a valid key path"};
  if ((access_ & KEY_SET_VALUE) == 0) return {false, "the registry object was not given write access"};
  return StoreValues(*full, choose);
}

}  // namespace platform
