/*
 * Holds what both sprite kinds share. The engine is found by casting the parent control, and it
 * supplies the DirectDraw object and the surfaces, which BorrowEngineSurfaces copies before any
 * surface is made. CreateOffscreenSurface and BlitToBack keep every DirectDraw result in
 * LastResult and send each failure through Report, which stores the text before firing OnError, so
 * a handler that reads the error text sees the new message. A position is scaled from the 1024 x
 * 768 design only if Stretching is already set when SetShowX or SetShowY runs.
 */
#include "sprites/SpriteBase.h"

#include "engine/TVss.h"
#include "sprites/BltErrorNames.h"
#include "sprites/SpriteClipping.h"

namespace {

// The value is widened to 64 bits before multiplying, so value * screen cannot overflow an int.
// For example, 512 on a 1920-wide screen gives 512 * 1920 / 1024 = 960. The division truncates
// toward zero.
int ScaleFromDesign(int value, int screen, int design) {
  return static_cast<int>(static_cast<long long>(value) * screen / design);
}

}  // namespace

// Gives null when the parent is missing or is not a TVss; the scaling helpers and
// BorrowEngineSurfaces treat that as having no engine.
TVss* SpriteBase::Engine() const { return dynamic_cast<TVss*>(Parent()); }

void SpriteBase::Report(std::string_view text) {
  ErrorResult.Store(text);
  if (OnError) OnError(*this);
}

std::optional<int> SpriteBase::ScaledToScreenWidth(int value) const {
  const TVss* engine = Engine();
  if (engine == nullptr) return std::nullopt;
  return ScaleFromDesign(value, engine->WidthScreen, 1024);
}

std::optional<int> SpriteBase::ScaledToScreenHeight(int value) const {
  const TVss* engine = Engine();
  if (engine == nullptr) return std::nullopt;
  return ScaleFromDesign(value, engine->HeightScreen, 768);
}

// Stretching must be set before the position is. Without an engine the design value is stored
// unscaled.
void SpriteBase::SetShowX(int value) { ShowX = Stretching ? ScaledToScreenWidth(value).value_or(value) : value; }

void SpriteBase::SetShowY(int value) { ShowY = Stretching ? ScaledToScreenHeight(value).value_or(value) : value; }

bool SpriteBase::BorrowEngineSurfaces() {
  const TVss* engine = Engine();
  // The members are checked in order: DirectDraw object, then back surface, then primary. Only the
  // first missing one is reported, and the members after it keep their earlier values.
  FDD = engine != nullptr ? engine->FDD : nullptr;
  if (FDD == nullptr) {
    Report("FDD==NULL");
    return false;
  }
  FDDBACK = engine->FDDBACK;
  if (FDDBACK == nullptr) {
    Report("FDDBACK==NULL");
    return false;
  }
  FDDPRIM = engine->FDDPRIM;
  if (FDDPRIM == nullptr) {
    Report("FDDPRIM==NULL");
    return false;
  }
  return true;
}

bool SpriteBase::PrimaryLost() {
  // A sprite with no primary surface counts as not lost, so drawing goes on.
  if (FDDPRIM == nullptr || FDDPRIM->IsLost() == DD_OK) return false;
  Report("Lost surface");
  return true;
}

HDC SpriteBase::CreateOffscreenSurface(int width, int height, IDirectDrawSurface*& surface, const char* createFailed,
                                       const char* dcFailed) {
  DDSURFACEDESC description{};
  description.dwSize = kSurfaceDescSize;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description.dwWidth = static_cast<DWORD>(width);
  description.dwHeight = static_cast<DWORD>(height);
  // Checked on a copy of its own: another thread may store its result meanwhile.
  HRESULT result = FDD->CreateSurface(&description, &surface, nullptr);
  LastResult = result;
  if (result != DD_OK) {
    // Releases whatever the failed call left in the slot, so the caller never holds a half-made
    // surface.
    SafeRelease(surface);
    Report(createFailed);
    return nullptr;
  }
  HDC dc = nullptr;
  result = surface->GetDC(&dc);
  LastResult = result;
  if (result != DD_OK) {
    SafeRelease(surface);
    Report(dcFailed);
    return nullptr;
  }
  return dc;
}

void SpriteBase::BlitToBack(IDirectDrawSurface* surface, const char* kind) {
  // Clips against the parent control's own size and needs a parent to be set.
  const TControl* engine = Parent();
  SpriteClip clip;
  if (!ClipSprite(ShowX, ShowY, SourceRect.right - SourceRect.left, SourceRect.bottom - SourceRect.top,
                  engine->Width(), engine->Height(), clip)) {
    return;
  }
  // Retries for as long as the blitter says it is still drawing; there is no limit on the retries.
  do {
    LastResult = FDDBACK->BltFast(static_cast<DWORD>(clip.x), static_cast<DWORD>(clip.y), surface, &clip.source,
                                  BltFlags);
  } while (LastResult == DDERR_WASSTILLDRAWING);
  if (LastResult == DD_OK) return;
  // A lost back surface gets the same text that PrimaryLost uses for a lost primary.
  if (LastResult == DDERR_SURFACELOST) return Report("Lost surface");
  Report(std::string("Error FDDBACK->BltFast (") + kind + ") err #" + BltErrorName(LastResult));
}
