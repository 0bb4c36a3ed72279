#include "support/SilentSound.h"

#include <stdlib.h>

namespace engine_test {

bool UseSilentSound() { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }

}  // namespace engine_test
