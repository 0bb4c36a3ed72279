#include "platform/MemoryRelease.h"

namespace platform {

// The Windows heap hands blocks above half a mebibyte straight back to the system when they
// are freed, which covers the start-up's decoded pictures: nothing to ask for.
void ReturnFreedMemoryPromptly() {}

// The assets are pages of the program's image, which the memory manager trims from the
// working set by itself when the system wants them.
void DropResourcePages(std::span<const std::uint8_t>) {}

}  // namespace platform
