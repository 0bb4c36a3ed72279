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

// The value as our store holds it: texts in our bytes with their terminating zero.
registry::RegValue ToRegValue(const win32::RawValue& raw) {
  // A text is converted back from the stored wide bytes, which end at their first zero, and then
  // gets one zero byte appended. A stored "ab" becomes the three bytes 'a', 'b', 0.
  if (raw.type == REG_SZ || raw.type == REG_EXPAND_SZ) {
    std::string text = win32::TextOfBytes(raw.bytes);
    text += '\0';
    return registry::RegValue{raw.type, std::move(text)};
  }
  return registry::RegValue{raw.type, raw.bytes};
}

win32::RawValue ToRawValue(const registry::RegValue& value) {
  // The one trailing zero that ToRegValue adds is removed, because TextBytes appends its own
  // terminator; without this a round trip would store two. Other types pass their bytes through
  // unchanged.
  if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
    std::string text = value.data;
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return win32::RawValue{value.type, win32::TextBytes(text)};
  }
  return win32::RawValue{value.type, value.data};
}

// What the key holds now, as one look at it.
registry::KeyValues Snapshot(HKEY root, const std::string& full) {
  // A key that cannot be opened yields a document without that key, so the result differs from an
  // existing key with no values.
  registry::RegDocument document = registry::RegDocument::Empty();
  unsigned long error = 0;
  const std::string belowRoot = registry::RegDocument::PathBelowRoot(full);
  if (auto key = win32::RegistryKey::Open(root, belowRoot, KEY_QUERY_VALUE, error)) {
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

// The open key is closed first, so it never belongs to an earlier root.
void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
  store_->location = RootKeyName(root_);
}

// Opening is tried before creating, and creating only when `canCreate` is set. On failure the
// previously open key is kept.
bool TRegistry::OpenStoredKey(const std::string& full, bool canCreate) {
  const std::string belowRoot = registry::RegDocument::PathBelowRoot(full);
  unsigned long error = 0;
  auto opened = win32::RegistryKey::Open(root_, belowRoot, access_, error);
  if (!opened && canCreate) opened = win32::RegistryKey::Create(root_, belowRoot, access_, error);
  if (!opened) return false;
  store_->key = std::move(opened);
  return true;
}

void TRegistry::CloseKey() {
  if (store_) store_->key.reset();
  currentKey_.reset();
}

// Without an open key, or when the query fails for any reason, there is no value; the error code
// is discarded.
std::optional<registry::RegValue> TRegistry::FindValue(const std::string& name) {
  if (!store_->key) return std::nullopt;
  unsigned long error = 0;
  const auto raw = store_->key->Query(name, error);
  if (!raw) return std::nullopt;
  return ToRegValue(*raw);
}

bool TRegistry::StoreValue(const std::string& name, const registry::RegValue& value) {
  unsigned long error = 0;
  return store_->key && store_->key->Set(name, ToRawValue(value), error);
}

TRegistry::KeyRead TRegistry::ReadStoredKey(const std::string& full) const {
  // An empty path reads as success with no values, without touching the registry.
  if (full.empty()) return {registry::KeyValues(registry::RegDocument::Empty(), std::string()), true, {}};
  return {Snapshot(root_, full), true, {}};
}

registry::UpdateResult TRegistry::StoreValues(
    const std::string& full, const std::function<NamedValues(const registry::KeyValues&)>& choose) {
  // The write lock is taken before the snapshot, so the chooser decides on what the key holds
  // while no other writer that takes the same lock can change it. The wait is at most
  // kWriteLockWait milliseconds.
  const win32::RegistryWriteLock lock(kWriteLockWait);
  if (!lock.Held()) return {false, "another program kept the settings locked"};
  const NamedValues values = choose(Snapshot(root_, full));
  // Nothing chosen counts as success, and the key is not created.
  if (values.empty()) return {};
  unsigned long error = 0;
  auto opened = win32::RegistryKey::Create(root_, registry::RegDocument::PathBelowRoot(full),
                                           KEY_QUERY_VALUE | KEY_SET_VALUE, error);
  if (!opened) return {false, "cannot open the key '" + full + "': " + win32::ErrorText(error)};
  // All of them or none: what a failed write had changed is put back as it was.
  std::vector<std::pair<std::string, std::optional<win32::RawValue>>> before;
  for (const auto& [name, value] : values) {
    unsigned long ignored = 0;
    // Each old value is recorded before its write, including the write that fails. A failure while
    // writing A, B, C at C puts back A, B and C, or deletes those that did not exist. Errors
    // during this undo are ignored.
    before.emplace_back(name, opened->Query(name, ignored));
    if (opened->Set(name, ToRawValue(value), error)) continue;
    const std::string failure =
        "cannot write '" + name + "' into the key '" + full + "': " + win32::ErrorText(error);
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
