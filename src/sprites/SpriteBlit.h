#pragma once
// What both sprite kinds do alike: scale design coordinates to the screen, and copy a surface
// onto the back surface clipped to the screen.
#include <optional>
#include <string>

#include "platform/DDraw.h"

// Positions and sizes are designed for 1024 x 768 and scaled to the screen, truncating.
int ScaleFromDesign(int value, int screen, int design);

// Copies `source` of `sprite` to (x, y) on `back`, clipped to the screen, waiting while the
// blitter is busy. No value when the clipping leaves nothing to draw.
std::optional<HRESULT> BlitClipped(IDirectDrawSurface* back, IDirectDrawSurface* sprite, int x, int y,
                                   const RECT& source, DWORD flags, int screenWidth, int screenHeight);

// The error text for a failed copy ("" for success); `kind` names the sprite kind in it.
std::string BlitFailureText(HRESULT result, const char* kind);
