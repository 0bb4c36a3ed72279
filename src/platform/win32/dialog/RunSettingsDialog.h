#pragma once
// The settings mode on Windows, in plain types for the host: the dialog shown modally.
#include <cstdint>
#include <string>

namespace dialog::win32 {

// Shows the settings dialog and returns once it is closed. `owner` is the window, as the
// number of its handle, that owns the dialog while it is open (the display control panel's,
// which it passes as "/c:<number>"); 0, or a number that names no window, means none.
// `directoryBase` is where the RSS News tab asks for the news directory, empty for the built-in.
void RunSettingsDialog(std::uintptr_t owner, const std::string& directoryBase);

}  // namespace dialog::win32
