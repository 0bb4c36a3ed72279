// TRegistry over the Windows registry itself. Texts are our byte strings, stored as UTF-16.
#include "platform/Registry.h"

#include <utility>

#include "platform/RegDocument.h"
#include "platform/win32/RegistryKey.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// How long a writer waits for another process's write of several values.
constexpr unsigned long kWriteLockWait = 10000;

ERegistryException GetDataFailed(const std::string& name) {
  return ERegistryException("Failed to get data for '" + name + "'");
}

ERegistryException InvalidDataType(const std::string& name) {
  return ERegistryException("Invalid data type for '" + name + "'");
}

ERegistryException SetDataFailed(const std::string& name) {
  return ERegistryException("Failed to set data for '" + name + "'");
}

// The value as our store holds it: texts in our bytes with their terminating zero.
registry::RegValue ToRegValue(const win32::RawValue& raw) {
  if (raw.type == REG_SZ || raw.type == REG_EXPAND_SZ) {
    std::string text = win32::TextOfBytes(raw.bytes);
    text += '\0';
    return registry::RegValue{raw.type, std::move(text)};
  }
  return registry::RegValue{raw.type, raw.bytes};
}

win32::RawValue ToRawValue(const registry::RegValue& value) {
  if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
    std::string text = value.data;
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return win32::RawValue{value.type, win32::TextBytes(text)};
  }
  return win32::RawValue{value.type, value.data};
}

// The path below the root of a full path ("HKEY_CURRENT_USER\A\B" gives "A\B").
std::string BelowRoot(const std::string& full) {
  const std::size_t slash = full.find('\\');
  return slash == std::string::npos ? std::string() : full.substr(slash + 1);
}

// What the key holds now, as one look at it.
registry::KeyValues Snapshot(HKEY root, const std::string& full, std::uint32_t access) {
  registry::RegDocument document = registry::RegDocument::Empty();
  unsigned long error = 0;
  if (auto key = win32::RegistryKey::Open(root, BelowRoot(full), access, error)) {
    document.EnsureKey(full);
    for (const auto& [name, raw] : key->Values()) document.SetValue(full, name, ToRegValue(raw));
  }
  return registry::KeyValues(std::move(document), full);
}

}  // namespace

struct TRegistry::Store {
  std::unique_ptr<win32::RegistryKey> key;  // the open key
  std::filesystem::path location;          // the root key's name, for messages
};

TRegistry::TRegistry() : store_(std::make_unique<Store>()) {
  store_->location = RootKeyName(root_);
}

TRegistry::~TRegistry() { CloseKey(); }

const std::filesystem::path& TRegistry::FileName() const { return store_->location; }

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
  store_->location = RootKeyName(root_);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const auto full = FullPathOf(key);
  if (!full) return false;
  std::string relative = BelowRoot(*full);
  unsigned long error = 0;
  auto opened = win32::RegistryKey::Open(root_, relative, access_, error);
  if (!opened && canCreate) opened = win32::RegistryKey::Create(root_, relative, access_, error);
  if (!opened) return false;
  store_->key = std::move(opened);
  currentKey_ = std::move(relative);
  return true;
}

void TRegistry::CloseKey() {
  if (store_) store_->key.reset();
  currentKey_.reset();
}

std::string TRegistry::CurrentPath() const { return currentKey_.value_or(std::string()); }

std::optional<registry::RegValue> TRegistry::FindValue(const std::string& name) {
  if (!store_->key) return std::nullopt;
  unsigned long error = 0;
  const auto raw = store_->key->Query(name, error);
  if (!raw) return std::nullopt;
  return ToRegValue(*raw);
}

bool TRegistry::ValueExists(const std::string& name) { return FindValue(name).has_value(); }

TRegDataType TRegistry::GetDataType(const std::string& name) {
  const auto value = FindValue(name);
  if (!value) return TRegDataType::rdUnknown;
  switch (value->type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    default: return TRegDataType::rdUnknown;
  }
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
  const auto value = FindValue(name);
  if (!value) throw GetDataFailed(name);
  std::int32_t number = 0;
  if (!registry::DecodeDWord(*value, number)) throw InvalidDataType(name);
  return number;
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  WriteValue(name, registry::MakeDWordValue(value));
}

std::string TRegistry::ReadString(const std::string& name) {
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
  unsigned long error = 0;
  if (!store_->key || !store_->key->Set(name, ToRawValue(value), error)) throw SetDataFailed(name);
}

TRegistry::KeyRead TRegistry::ReadKey(const std::string& key) const {
  if ((access_ & KEY_QUERY_VALUE) == 0) {
    return {registry::KeyValues(registry::RegDocument::Empty(), std::string()), false,
            "the registry object was not given read access"};
  }
  const auto full = FullPathOf(key);
  if (!full) return {registry::KeyValues(registry::RegDocument::Empty(), std::string()), true, {}};
  return {Snapshot(root_, *full, KEY_QUERY_VALUE), true, {}};
}

registry::UpdateResult TRegistry::WriteValues(
    const std::string& key, const std::function<NamedValues(const registry::KeyValues&)>& choose) {
  const auto full = FullPathOf(key);
  if (!full) return {false, "'" + key + "' is not a valid key path"};
  if ((access_ & KEY_SET_VALUE) == 0) return {false, "the registry object was not given write access"};
  const win32::RegistryWriteLock lock(kWriteLockWait);
  if (!lock.Held()) return {false, "another program kept the settings locked"};
  const NamedValues values = choose(Snapshot(root_, *full, KEY_QUERY_VALUE));
  if (values.empty()) return {};
  unsigned long error = 0;
  auto opened = win32::RegistryKey::Create(root_, BelowRoot(*full), KEY_QUERY_VALUE | KEY_SET_VALUE, error);
  if (!opened) return {false, "cannot open the key '" + *full + "': " + win32::ErrorText(error)};
  // All of them or none: what a failed write had changed is put back as it was.
  std::vector<std::pair<std::string, std::optional<win32::RawValue>>> before;
  for (const auto& [name, value] : values) {
    unsigned long ignored = 0;
    before.emplace_back(name, opened->Query(name, ignored));
    if (opened->Set(name, ToRawValue(value), error)) continue;
    const std::string failure =
        "cannot write '" + name + "' into the key '" + *full + "': " + win32::ErrorText(error);
    for (const auto& [changed, old] : before) {
      if (old) {
        opened->Set(changed, *old, ignored);
      } else {
        opened->Delete(changed, ignored);
      }
    }
    return {false, failure};
  }
  return {};
}

}  // namespace platform
