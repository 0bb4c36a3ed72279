/*
 * Gives the scaling and the clipped copy as free functions that return their results instead of
 * storing them in a sprite. BlitClipped gives the final BltFast result, or nothing when clipping
 * leaves no pixels. BlitFailureText turns that result into the texts SpriteBase reports.
 */
#include "sprites/SpriteBlit.h"

#include "sprites/BltErrorNames.h"
#include "sprites/SpriteClipping.h"

// The product is taken in 64 bits. For example, y = 384 on a 1080-row screen over the 768-row
// design gives 540.
int ScaleFromDesign(int value, int screen, int design) {
  return static_cast<int>(static_cast<long long>(value) * screen / design);
}

std::optional<HRESULT> BlitClipped(IDirectDrawSurface* back, IDirectDrawSurface* sprite, int x, int y,
                                   const RECT& source, DWORD flags, int screenWidth, int screenHeight) {
  SpriteClip clip;
  if (!ClipSprite(x, y, source.right - source.left, source.bottom - source.top, screenWidth, screenHeight,
                  clip)) {
    return std::nullopt;
  }
  HRESULT result;
  do {
    result = back->BltFast(static_cast<DWORD>(clip.x), static_cast<DWORD>(clip.y), sprite, &clip.source, flags);
  } while (result == DDERR_WASSTILLDRAWING);
  return result;
}

std::string BlitFailureText(HRESULT result, const char* kind) {
  if (result == DD_OK) return {};
  if (result == DDERR_SURFACELOST) return "Lost surface";
  return std::string("Error FDDBACK->BltFast (") + kind + ") err #" + BltErrorName(result);
}
