#pragma once
// Keeps a test's sound player off the machine's speakers: on Linux SDL's dummy device unless
// the run chose another; Windows' own player needs nothing (Wine's test prefix has no device).

namespace engine_test {

// True once the choice is made; meant to run before the first player is made.
bool UseSilentSound();

}  // namespace engine_test
