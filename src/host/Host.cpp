/*
 * RunHost turns the argument list into a CommandLine, serves the help, install and read-feed
 * options before any run mode, and else runs the chosen mode. InstallXScreensaverEntry and
 * ReadFeedCommand return their own exit codes, while every other path ends with 0. An exception
 * from a run mode is shown in a message box, or written to standard error when a daemon hosts the
 * run.
 */
#include "host/Host.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <stdexcept>

#include "host/CommandLine.h"
#include "host/ReadFeedCommand.h"
#include "host/RunModes.h"
#include "host/Usage.h"
#include "host/XScreensaverConfig.h"
#include "platform/StandardError.h"
#include "platform/SystemDialogs.h"

namespace {

// The standard report of an exception that reaches the host: its message in a message box.
void ReportException(const std::exception& error) {
  // A full stop is added only when the message lacks one, so "file missing" becomes "file
  // missing." and an empty message stays empty.
  std::string text = error.what();
  if (!text.empty() && text.back() != '.') text += '.';
  platform::ShowSystemMessageBox("Lagoonia", text);
}

// --install-xscreensaver: our entry in the user's ~/.xscreensaver.
int InstallXScreensaverEntry() {
  const char* home = std::getenv("HOME");
  // HOME must hold an absolute path; if it is unset or relative, one line goes to standard error
  // and the exit code is 1.
  if (home == nullptr || home[0] != '/') {
    platform::LogLine("HOME is not set, cannot find ~/.xscreensaver");
    return 1;
  }
  const std::filesystem::path path = std::filesystem::path(home) / ".xscreensaver";
  try {
    // Each of the three outcomes prints one line on standard output, and an exception from
    // AddLagooniaEntry is logged and gives exit code 1.
    switch (AddLagooniaEntry(path)) {
      case XScreensaverEntry::Added: std::printf("Added \"%s\" to %s\n", kXScreensaverCommand, path.string().c_str()); break;
      case XScreensaverEntry::FileCreated: std::printf("Created %s with \"%s\"\n", path.string().c_str(), kXScreensaverCommand); break;
      case XScreensaverEntry::AlreadyThere: std::printf("%s already runs lagoonia\n", path.string().c_str()); break;
    }
  } catch (const std::exception& error) {
    platform::LogLine(error.what());
    return 1;
  }
  return 0;
}

}  // namespace

int RunHost(const std::vector<std::string>& arguments) {
  CommandLine line;
  try {
    // An unknown option or a missing value is only logged and still ends with 0; any other
    // exception is shown in the message box.
    line = ParseCommandLine(arguments);
  } catch (const std::invalid_argument& error) {
    platform::LogLine(error.what());
    return 0;
  } catch (const std::exception& error) {
    ReportException(error);
    return 0;
  }
  // Help comes before install and install before read-feed, and all three come before the run
  // mode, so "/s --help" prints the usage and runs nothing.
  if (line.options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (line.options.installXScreensaver) return InstallXScreensaverEntry();
  if (!line.options.readFeed.empty()) return ReadFeedCommand(line.options.readFeed);
  // A daemon's run has nobody to click a message box away: its errors go to standard error.
  const bool hosted = line.mode == RunMode::Run && (line.options.root || line.options.windowId);
  try {
    switch (line.mode) {
      case RunMode::Run: RunScreensaver(line.options); break;
      case RunMode::Settings: RunSettingsDialog(line.options, line.settingsOwner); break;
      case RunMode::Preview: RunPreview(line.second); break;
      case RunMode::PasswordChange: RunPasswordChange(line.second); break;
    }
  } catch (const std::exception& error) {
    if (hosted) {
      platform::LogLine(error.what());
    } else {
      ReportException(error);
    }
  }
  return 0;
}
