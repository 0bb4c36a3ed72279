// The settings mode where the build has no settings dialog yet (Windows, until its own view
// comes): the settings are loaded as the dialog's creation loads them, so a first start writes
// the defaults, and a message box says that the dialog is coming.
#include <string>

#include "host/RunModes.h"
#include "platform/SystemDialogs.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsNotices.h"
#include "settings/SettingsValues.h"

namespace {

class LoadedSettingsForm final : public HiddenSettingsForm {};

}  // namespace

std::unique_ptr<HiddenSettingsForm> CreateHiddenSettingsForm(bool /*hosted*/, settings::SettingsNotices& notices) {
  settings::SettingsValues values;
  settings::LoadSettings(settings::kBrandName, settings::kSSName, values, notices);
  return std::make_unique<LoadedSettingsForm>();
}

void RunSettingsDialog(const DeveloperOptions& /*options*/) {
  settings::SettingsValues values;
  settings::LoadSettings(settings::kBrandName, settings::kSSName, values);
  platform::ShowSystemMessageBox(
      "Screensaver Configuration",
      "The settings dialog of Lagoonia Screensaver is coming in the next version. Until then the "
      "screensaver runs with the settings stored under HKEY_CURRENT_USER\\SOFTWARE\\" +
          std::string(settings::kBrandName) + "\\" + std::string(settings::kSSName) + ".");
}
