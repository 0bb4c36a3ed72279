#pragma once
// Keeps a test's sound player off the machine's speakers: on Linux SDL's dummy device unless
// the run chose another; on Windows nothing to do here (the Wine test run plays into ALSA's
// null device, scripts/test-windows).

namespace engine_test {

// True once the choice is made; meant to run before the first player is made.
bool UseSilentSound();

}  // namespace engine_test
