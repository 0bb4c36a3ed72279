#pragma once
// ALSA's library reports each failure (no sound card, no "default" device) on standard error,
// where the screensaver daemons copy it into their logs. While the returned handle lives, its
// reports go nowhere: the sound player says what matters once, in our own words.
#include <memory>

namespace platform {

// Empty where ALSA's library is not installed.
std::shared_ptr<void> QuietAudioLibraries();

}  // namespace platform
