// TRegistry's storage in the registry file.
#include "platform/Registry.h"

#include <utility>

#include "platform/RegValueText.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryLocation.h"

namespace platform {

// Keeps the registry file behind a pointer, so the header needs no file types.
struct TRegistry::Store {
  registry::RegistryFile file;
};

// Uses whatever file DefaultRegistryFile names for this user.
TRegistry::TRegistry() : TRegistry(registry::DefaultRegistryFile()) {}

TRegistry::TRegistry(std::filesystem::path file)
    : store_(std::make_unique<Store>(Store{registry::RegistryFile(std::move(file))})) {}

// Drops any open key before the store goes away.
TRegistry::~TRegistry() { CloseKey(); }

const std::filesystem::path& TRegistry::FileName() const { return store_->file.Path(); }

void TRegistry::SetRootKey(HKEY root) {
  // A key opened under the old root must not be read under the new one.
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenStoredKey(const std::string& full, bool canCreate) {
  // Opening to write reads quietly: a file that cannot be read is either said by the reads
  // before it, or kept aside by the write that follows.
  if (store_->file.Read(!canCreate).KeyExists(full)) return true;
  if (!canCreate) return false;
  // Creating a key rewrites the whole file under its lock, as every change does.
  const auto created = store_->file.Update([&](registry::RegDocument& document) {
    document.EnsureKey(full);
    return true;
  });
  return created.ok;
}

void TRegistry::CloseKey() { currentKey_.reset(); }

// Each lookup reads the file again, so changes from other processes show at once; no open key or
// an unbuildable path gives nullopt.
std::optional<registry::RegValue> TRegistry::FindValue(const std::string& name) {
  if (!currentKey_) return std::nullopt;
  const auto full = registry::RegDocument::FullKeyPath(RootKeyName(root_), *currentKey_);
  if (!full) return std::nullopt;
  return store_->file.Read().FindValue(*full, name);
}

bool TRegistry::StoreValue(const std::string& name, const registry::RegValue& value) {
  // A bad name is refused before the file is touched.
  if (!registry::CanWriteName(name)) return false;
  const auto full = registry::RegDocument::FullKeyPath(RootKeyName(root_), *currentKey_);
  if (!full) return false;
  const auto written = store_->file.Update([&](registry::RegDocument& document) {
    document.SetValue(*full, name, value);
    return true;
  });
  return written.ok;
}

// Hands back the readability and problem text instead of logging them, so the caller decides what
// to report.
TRegistry::KeyRead TRegistry::ReadStoredKey(const std::string& full) const {
  registry::FileContent content = store_->file.ReadContent();
  return {registry::KeyValues(std::move(content.document), full), content.readable,
          std::move(content.problem)};
}

// `choose` sees the document as read under the lock, so its choice rests on the file's current
// contents.
registry::UpdateResult TRegistry::StoreValues(
    const std::string& full, const std::function<NamedValues(const registry::KeyValues&)>& choose) {
  std::string unwritableName;
  const auto result = store_->file.Update([&](registry::RegDocument& document) {
    const NamedValues values = choose(registry::KeyValues(document, full));
    for (const auto& [name, value] : values) {
      // Every name is checked before any is set, so one bad name means nothing is written.
      if (!registry::CanWriteName(name)) {
        unwritableName = name;
        return false;
      }
    }
    for (const auto& [name, value] : values) document.SetValue(full, name, value);
    // Returning false makes Update return without writing, as it does for an empty choice.
    return !values.empty();
  });
  // Update returns the same result for an unwritten change as for success, so only this message
  // marks the refused name.
  if (!unwritableName.empty()) return {false, "a value cannot be named '" + unwritableName + "'"};
  return result;
}

}  // namespace platform
