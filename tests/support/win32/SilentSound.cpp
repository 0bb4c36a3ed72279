/*
 * No setup is needed here, so the choice always counts as made.
 */
#include "support/SilentSound.h"

namespace engine_test {

bool UseSilentSound() { return true; }

}  // namespace engine_test
