#pragma once
// The names that blit error texts carry after "err #".
#include "platform/DDraw.h"

// The code's name, or "" for a code without one.
const char* BltErrorName(HRESULT code);
