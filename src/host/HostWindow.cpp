#include "host/HostWindow.h"

#include "platform/Backends.h"

// An explicit id wins; --window, or no --root, gives 0; otherwise XSCREENSAVER_WINDOW, then the
// root window.
std::uint64_t HostWindow(const DeveloperOptions& options, const std::string& daemonWindow) {
  if (options.windowId) return *options.windowId;
  if (!options.root || options.windowed) return 0;
  if (!daemonWindow.empty()) return ParseWindowId(daemonWindow);
  return platform::RootWindowId();
}
