#include "platform/Registry.h"

#include <utility>

#include "platform/RegValueText.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryLocation.h"

namespace platform {
namespace {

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

struct TRegistry::Store {
  registry::RegistryFile file;
};

TRegistry::TRegistry() : TRegistry(registry::DefaultRegistryFile()) {}

TRegistry::TRegistry(std::filesystem::path file)
    : store_(std::make_unique<Store>(Store{registry::RegistryFile(std::move(file))})) {}

TRegistry::~TRegistry() { CloseKey(); }

const std::filesystem::path& TRegistry::FileName() const { return store_->file.Path(); }

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const auto full = FullPathOf(key);
  if (!full) return false;
  // The path as the key knows it: the checked full path without its root.
  const std::size_t slash = full->find('\\');
  std::string relative = slash == std::string::npos ? std::string() : full->substr(slash + 1);

  // Opening to write reads quietly: a file that cannot be read is either said by the reads
  // before it, or kept aside by the write that follows.
  if (!store_->file.Read(!canCreate).KeyExists(*full)) {
    if (!canCreate) return false;
    const auto created = store_->file.Update([&](registry::RegDocument& document) {
      document.EnsureKey(*full);
      return true;
    });
    if (!created.ok) return false;
  }
  currentKey_ = std::move(relative);
  return true;
}

void TRegistry::CloseKey() { currentKey_.reset(); }

std::string TRegistry::CurrentPath() const { return currentKey_.value_or(std::string()); }

bool TRegistry::ValueExists(const std::string& name) { return FindValue(name).has_value(); }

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

std::optional<registry::RegValue> TRegistry::FindValue(const std::string& name) {
  if (!currentKey_) return std::nullopt;
  const auto full = registry::RegDocument::FullKeyPath(RootKeyName(root_), *currentKey_);
  if (!full) return std::nullopt;
  return store_->file.Read().FindValue(*full, name);
}

void TRegistry::WriteValue(const std::string& name, const registry::RegValue& value) {
  if (!currentKey_ || (access_ & KEY_SET_VALUE) == 0 || !registry::CanWriteName(name)) {
    throw SetDataFailed(name);
  }
  const auto full = registry::RegDocument::FullKeyPath(RootKeyName(root_), *currentKey_);
  if (!full) throw SetDataFailed(name);
  const auto written = store_->file.Update([&](registry::RegDocument& document) {
    document.SetValue(*full, name, value);
    return true;
  });
  if (!written.ok) throw SetDataFailed(name);
}

TRegistry::KeyRead TRegistry::ReadKey(const std::string& key) const {
  if ((access_ & KEY_QUERY_VALUE) == 0) {
    return {registry::KeyValues(registry::RegDocument::Empty(), std::string()), false,
            "the registry object was not given read access"};
  }
  registry::FileContent content = store_->file.ReadContent();
  return {registry::KeyValues(std::move(content.document), FullPathOf(key).value_or(std::string())),
          content.readable, std::move(content.problem)};
}

registry::UpdateResult TRegistry::WriteValues(
    const std::string& key, const std::function<NamedValues(const registry::KeyValues&)>& choose) {
  const auto full = FullPathOf(key);
  if (!full) return {false, "'" + key + "' is not a valid key path"};
  if ((access_ & KEY_SET_VALUE) == 0) return {false, "the registry object was not given write access"};
  std::string unwritableName;
  const auto result = store_->file.Update([&](registry::RegDocument& document) {
    const NamedValues values = choose(registry::KeyValues(document, *full));
    for (const auto& [name, value] : values) {
      if (!registry::CanWriteName(name)) {
        unwritableName = name;
        return false;
      }
    }
    for (const auto& [name, value] : values) document.SetValue(*full, name, value);
    return !values.empty();
  });
  if (!unwritableName.empty()) return {false, "a value cannot be named '" + unwritableName + "'"};
  return result;
}

}  // namespace platform
