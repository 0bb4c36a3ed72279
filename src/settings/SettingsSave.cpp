/*
 * Converts named settings into registry values and writes them to the settings key in one registry
 * write. A failed write raises ERegistryException naming the registry file and the reason.
 */
#include "settings/SettingsSave.h"

#include "platform/Registry.h"
#include "settings/SettingsKeys.h"

namespace settings {

void SaveSettings(std::string_view brandName, std::string_view ssName, const std::vector<NamedSetting>& values) {
  if (values.empty()) return;
  platform::TRegistry::NamedValues named;
  for (const NamedSetting& setting : values) {
    // Integers become DWORD values and every other setting becomes a string value.
    const auto* number = std::get_if<std::int32_t>(&setting.value);
    named.emplace_back(std::string(setting.name),
                       number != nullptr ? platform::registry::MakeDWordValue(*number)
                                         : platform::registry::MakeStringValue(std::get<std::string>(setting.value)));
  }
  platform::TRegistry registry;
  const platform::registry::UpdateResult written =
      registry.WriteValues(SettingsKeyPath(brandName, ssName), [&](const platform::registry::KeyValues&) { return named; });
  if (!written.ok) {
    throw platform::ERegistryException("The settings could not be saved to '" + registry.FileName().string() +
                                       "': " + written.error);
  }
}

}  // namespace settings
