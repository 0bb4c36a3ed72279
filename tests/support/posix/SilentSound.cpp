/*
 * Steers ALSA through its configuration search path: the system's own file, then a test data file
 * that gives either a silent default device or none.
 */
#include "support/SilentSound.h"

#include <stdlib.h>

namespace engine_test {
namespace {

// ALSA's own configuration, then ours laid over it.
std::string AlsaConfigPath(bool present) {
  return std::string("/usr/share/alsa/alsa.conf:") + LAGOONIA_TEST_DATA_DIR + "/alsa/" +
         (present ? "silent.conf" : "no-device.conf");
}

}  // namespace

// Overwrite flag 0 keeps a value the run already set, and setenv still returns 0 then.
bool UseSilentSound() { return setenv("ALSA_CONFIG_PATH", AlsaConfigPath(true).c_str(), 0) == 0; }

void ChooseSoundDevice(bool present) { setenv("ALSA_CONFIG_PATH", AlsaConfigPath(present).c_str(), 1); }

// Only builds the entry; this process's own environment stays as it is.
std::string SoundDeviceEnvironment(bool present) { return "ALSA_CONFIG_PATH=" + AlsaConfigPath(present); }

}  // namespace engine_test
