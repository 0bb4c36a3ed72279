#pragma once
// The platform's backends as the program meets them: each function is defined by the
// backends the build chose for this system, so the code above them is the same everywhere.
#include <cstdint>
#include <memory>

#include "platform/WindowSystem.h"

namespace platform {

struct WindowSystemOptions {
  bool windowed = false;  // a window of the frame's size instead of full screen
  // A hosted run: the frames go into this window of a screensaver daemon (0: none).
  std::uint64_t hostWindow = 0;
};

// The window system of a run. Throws std::runtime_error when there is no display.
std::unique_ptr<WindowSystem> CreateWindowSystem(const WindowSystemOptions& options);

// The id of the screen's root window, where a daemon's run draws without a window of its own;
// 0 where there is none.
std::uint64_t RootWindowId();

}  // namespace platform
