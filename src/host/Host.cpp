#include "host/Host.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "host/CommandLine.h"
#include "host/RunModes.h"
#include "platform/SystemDialogs.h"

namespace {

// The standard report of an exception that reaches the host: its message in a message box.
void ReportException(const std::exception& error) {
  std::string text = error.what();
  if (!text.empty() && text.back() != '.') text += '.';
  platform::ShowSystemMessageBox("Lagoonia", text);
}

}  // namespace

int RunHost(const std::vector<std::string>& arguments) {
  CommandLine line;
  try {
    line = ParseCommandLine(arguments);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "lagoonia: %s\n", error.what());
    return 0;
  } catch (const std::exception& error) {
    ReportException(error);
    return 0;
  }
  try {
    switch (line.mode) {
      case RunMode::Run: RunScreensaver(line.options); break;
      case RunMode::Settings: RunSettingsDialog(); break;
      case RunMode::Preview: RunPreview(line.second); break;
      case RunMode::PasswordChange: RunPasswordChange(line.second); break;
    }
  } catch (const std::exception& error) {
    ReportException(error);
  }
  return 0;
}
