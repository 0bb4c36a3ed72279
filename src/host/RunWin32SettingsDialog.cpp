// The settings mode on Windows: the dialog's Windows view, owned by the window that the
// command line names. The run's hidden settings form only loads the settings, as the dialog's
// creation loads them, so a first start writes the defaults.
#include "host/RunModes.h"
#include "platform/win32/dialog/RunSettingsDialog.h"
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

void RunSettingsDialog(const DeveloperOptions& options, std::uint64_t owner) {
  dialog::win32::RunSettingsDialog(static_cast<std::uintptr_t>(owner), options.rssDirectory);
}
