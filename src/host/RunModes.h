#pragma once
// The four run modes of the screensaver host.
#include <string>

#include "host/CommandLine.h"

void RunScreensaver(const DeveloperOptions& options);
void RunSettingsDialog(const DeveloperOptions& options);
void RunPreview(const std::string& windowArgument);
void RunPasswordChange(const std::string& windowArgument);
