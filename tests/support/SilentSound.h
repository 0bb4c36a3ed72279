#pragma once
// Keeps a test's sound off the machine's speakers: on Linux ALSA's null device is the default
// one (the real player plays into it) unless the run chose another; on Windows nothing to do here
// (the Wine test run plays into ALSA's null device, scripts/test-windows).
#include <string>

namespace engine_test {

// True once the choice is made; meant to run before the first player is made.
bool UseSilentSound();

// Linux: the players made from now on find ALSA's null device (`present`) or no sound device at
// all, whatever the run chose.
void ChooseSoundDevice(bool present);
// Linux: the environment entry that gives a program started by a test the same choice.
std::string SoundDeviceEnvironment(bool present = true);

}  // namespace engine_test
