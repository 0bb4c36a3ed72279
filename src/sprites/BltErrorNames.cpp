/*
 * Maps a DirectDraw result code to the name that follows "err #" in a blit failure text. Any code
 * outside the switch gives an empty string, so the text then ends at "#".
 */
#include "sprites/BltErrorNames.h"

const char* BltErrorName(HRESULT code) {
  switch (code) {
    case DDERR_UNSUPPORTED: return "DDERR_UNSUPPORTED";
    case DDERR_GENERIC: return "DDERR_GENERIC";
    case DDERR_INVALIDPARAMS: return "DERR_INVALIDPARAMS";
    case DDERR_EXCEPTION: return "DDERR_EXCEPTION";
    case DDERR_INVALIDOBJECT: return "DDERR_INVALIDOBJECT";
    case DDERR_INVALIDRECT: return "DDERR_INVALIDRECT";
    case DDERR_SURFACEBUSY: return "DDERR_SURFACEBUSY";
    case DDERR_NOBLTHW: return "DDERR_NOBLTHW";
    default: return "";
  }
}
