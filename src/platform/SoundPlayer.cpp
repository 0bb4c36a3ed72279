#include "platform/SoundPlayer.h"

#include "platform/Resources.h"

namespace platform {

// Each system's player plays bytes; the embedded sounds are found the same way everywhere.
bool SoundPlayer::PlayLoop(std::string_view name) { return PlayLoopFromBytes(FindResource(name)); }

}  // namespace platform
