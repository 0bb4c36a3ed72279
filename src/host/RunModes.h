#pragma once
// The four run modes of the screensaver host.
#include <cstdint>
#include <memory>
#include <string>

#include "host/CommandLine.h"

namespace settings {
class SettingsNotices;
}

void RunScreensaver(const DeveloperOptions& options);
// `owner`: the window that owns the dialog (CommandLine::settingsOwner), 0 for none.
void RunSettingsDialog(const DeveloperOptions& options, std::uint64_t owner);

// The settings form of a run: made after the scene and never shown, it only loads the settings,
// telling what it has to tell through `notices` (the engine's, so it is said once a run). In a
// hosted run its errors go to standard error. It lives as long as the object returned.
class HiddenSettingsForm {
 public:
  virtual ~HiddenSettingsForm() = default;
};
std::unique_ptr<HiddenSettingsForm> CreateHiddenSettingsForm(bool hosted, settings::SettingsNotices& notices);
void RunPreview(const std::string& windowArgument);
void RunPasswordChange(const std::string& windowArgument);
