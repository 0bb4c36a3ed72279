#pragma once
// Where a run started by a screensaver daemon draws.
#include <cstdint>
#include <string>

#include "host/CommandLine.h"

// The X11 window a hosted run draws in, or 0 for a run in a window of its own (or full
// screen). --window-id wins; --root takes `daemonWindow` (the value of XSCREENSAVER_WINDOW,
// empty when unset) and else the root window. Throws std::invalid_argument for a bad
// XSCREENSAVER_WINDOW.
std::uint64_t HostWindow(const DeveloperOptions& options, const std::string& daemonWindow);
