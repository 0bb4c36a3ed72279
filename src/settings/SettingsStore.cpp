/*
 * Implements the four single-value routines on one shared helper that opens the settings key, runs
 * a read or write callback, and closes the key. Reads pass canCreate false and writes pass true,
 * so only a write can create the key.
 */
#include "settings/SettingsStore.h"

#include "platform/Registry.h"
#include "settings/SettingsKeys.h"

namespace settings {
namespace {

// One registry session on the settings key: `use` runs only when the key opened.
template <typename Use>
bool WithSettingsKey(std::string_view brandName, std::string_view ssName, bool canCreate,
                     Use&& use) {
  platform::TRegistry registry;
  registry.SetAccess(platform::KEY_ALL_ACCESS);
  registry.SetRootKey(platform::HKEY_CURRENT_USER);
  // The callback is skipped when the key does not open, so a read leaves its output untouched and
  // a write writes nothing.
  const bool opened = registry.OpenKey(SettingsKeyPath(brandName, ssName), canCreate);
  if (opened) use(registry);
  // CloseKey is called on both paths. The result reports only whether the key opened, not whether
  // the value itself was read or written.
  registry.CloseKey();
  return opened;
}

}  // namespace

bool ReadRKey(std::string_view brandName, std::string_view ssName, std::string_view name,
              std::int32_t& value) {
  return WithSettingsKey(brandName, ssName, false, [&](platform::TRegistry& registry) {
    value = registry.ReadInteger(std::string(name));
  });
}

bool WriteRKey(std::string_view brandName, std::string_view ssName, std::string_view name,
               std::int32_t value) {
  return WithSettingsKey(brandName, ssName, true, [&](platform::TRegistry& registry) {
    registry.WriteInteger(std::string(name), value);
  });
}

bool ReadAKey(std::string_view brandName, std::string_view ssName, std::string_view name,
              std::string& text) {
  return WithSettingsKey(brandName, ssName, false, [&](platform::TRegistry& registry) {
    text = registry.ReadString(std::string(name));
  });
}

bool WriteAKey(std::string_view brandName, std::string_view ssName, std::string_view name,
               const std::string& text) {
  return WithSettingsKey(brandName, ssName, true, [&](platform::TRegistry& registry) {
    registry.WriteString(std::string(name), text);
  });
}

}  // namespace settings
