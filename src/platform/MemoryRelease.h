#pragma once
// Memory given back to the system that the program would otherwise keep resident for the rest
// of a run without ever using it again.
#include <cstdint>
#include <span>

namespace platform {

// From now on freed large blocks go back to the system at once and a free top of the heap soon
// after, instead of staying with the allocator for reuse: a run makes its pictures and frames
// once, at its start, and frees the temporary ones, which the allocator's own rules would
// otherwise keep (it raises its large-block size each time such a block is freed).
void ReturnFreedMemoryPromptly();

// The memory pages that hold nothing but part of `bytes`, an embedded asset, are dropped until
// they are touched again, when they are read back from the program's file: an asset is read
// whole while it is decoded, then not again until the next decode.
void DropResourcePages(std::span<const std::uint8_t> bytes);

}  // namespace platform
