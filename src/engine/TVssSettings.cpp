// The engine's settings: loaded from the registry key named by BrandName and SSName.
#include "engine/TVss.h"
#include "settings/SettingsStore.h"

// Reads the settings under the key named by BrandName and SSName into FSettings, and what the load
// has to report goes into FSettingsNotices.
void TVss::SetRegistry() { settings::LoadSettings(BrandName, SSName, FSettings, FSettingsNotices); }

// Each key accessor works on the same BrandName and SSName key and returns whatever the settings
// store returns.
bool TVss::ReadRKey(const std::string& name, std::int32_t& value) const {
  return settings::ReadRKey(BrandName, SSName, name, value);
}

bool TVss::WriteRKey(const std::string& name, std::int32_t value) const {
  return settings::WriteRKey(BrandName, SSName, name, value);
}

bool TVss::ReadAKey(const std::string& name, std::string& text) const {
  return settings::ReadAKey(BrandName, SSName, name, text);
}

bool TVss::WriteAKey(const std::string& name, const std::string& text) const {
  return settings::WriteAKey(BrandName, SSName, name, text);
}
