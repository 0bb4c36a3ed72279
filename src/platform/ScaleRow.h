#pragma once
// The row loop of the frame scaler: target pixel x takes source pixel columns[x]. `columns`
// never falls from one entry to the next, and every entry is below `sourceWidth`.
#include <cstdint>

namespace platform {

using ScaleRowLoop = void (*)(const std::uint32_t* source, int sourceWidth, std::uint32_t* target,
                              const int* columns, int width);

// Whether this processor runs AVX2 instructions (false off x86-64).
bool ProcessorHasAvx2();

// The row loop to use: with `avx2`, the one that places eight enlarged pixels per step where
// the processor runs it; else the plain loop.
ScaleRowLoop PickScaleRow(bool avx2);

}  // namespace platform
