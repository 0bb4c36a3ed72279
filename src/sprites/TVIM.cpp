#include "sprites/TVIM.h"

#include "engine/TVss.h"
#include "platform/DeviceContext.h"
#include "sprites/SpriteBlit.h"

TVIM::TVIM(TComponent* owner) : TImage(owner) {}

// The surface is released with the sprite, whether or not the engine closed it first.
TVIM::~TVIM() { SafeRelease(FSurface); }

TVss* TVIM::Engine() const { return dynamic_cast<TVss*>(Parent()); }

void TVIM::Report(const char* text) {
  ErrorResult.Store(text);
  if (OnError) OnError(*this);
}

void TVIM::Report(const std::string& text) {
  ErrorResult.Store(text);
  if (OnError) OnError(*this);
}

void TVIM::SetShowX(int value) {
  TVss* engine = Engine();
  ShowX = Stretching && engine != nullptr ? ScaleFromDesign(value, engine->WidthScreen, 1024) : value;
}

void TVIM::SetShowY(int value) {
  TVss* engine = Engine();
  ShowY = Stretching && engine != nullptr ? ScaleFromDesign(value, engine->HeightScreen, 768) : value;
}

void TVIM::SetOriginalWidth(int value) {
  OriginalWidth = value;
  if (TVss* engine = Engine()) StretchWidth = ScaleFromDesign(value, engine->WidthScreen, 1024);
}

void TVIM::SetOriginalHeight(int value) {
  OriginalHeight = value;
  if (TVss* engine = Engine()) StretchHeight = ScaleFromDesign(value, engine->HeightScreen, 768);
}

void TVIM::PutPicture(HDC dc) {
  platform::DecodedImage scratch;
  const platform::DecodedImage& pixels = Picture.Pixels(scratch);
  const RECT whole{0, 0, pixels.width, pixels.height};
  const RECT target = Stretching ? RECT{0, 0, StretchWidth, StretchHeight} : whole;
  dc->StretchDraw(target, pixels, whole);
}

void TVIM::CreateDXImage() {
  TVss* engine = Engine();
  FDD = engine != nullptr ? engine->FDD : nullptr;
  if (FDD == nullptr) return Report("FDD==NULL");
  FDDBACK = engine->FDDBACK;
  if (FDDBACK == nullptr) return Report("FDDBACK==NULL");
  FDDPRIM = engine->FDDPRIM;
  if (FDDPRIM == nullptr) return Report("FDDPRIM==NULL");

  // A second creation replaces the surface instead of leaking the first.
  SafeRelease(FSurface);
  DDSURFACEDESC description{};
  description.dwSize = kSurfaceDescSize;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description.dwWidth = static_cast<DWORD>(SpriteWidth());
  description.dwHeight = static_cast<DWORD>(SpriteHeight());
  LastResult = FDD->CreateSurface(&description, &FSurface, nullptr);
  if (LastResult != DD_OK) {
    SafeRelease(FSurface);
    return Report("eCreateSurfaceVIM");
  }
  HDC dc = nullptr;
  LastResult = FSurface->GetDC(&dc);
  if (LastResult != DD_OK) {
    SafeRelease(FSurface);
    return Report("eFpSurface->GetDC (VIM)");
  }
  PutPicture(dc);
  FSurface->ReleaseDC(dc);
}

void TVIM::SetTransparency(bool value) {
  if (FSurface == nullptr) return Report("eFpSurface==NULL");
  if (FDDBACK == nullptr) return Report("eFDDBACK==NULL");
  if (!value) {
    BltFlags = DDBLTFAST_NOCOLORKEY;
    Transparency = false;
    return;
  }
  BltFlags = DDBLTFAST_SRCCOLORKEY;
  Transparency = true;
  DDCOLORKEY key{0, 0};  // black in the 32-bit format
  LastResult = FSurface->SetColorKey(DDCKEY_SRCBLT, &key);
  if (LastResult != DD_OK) {
    SafeRelease(FSurface);
    Report("eSetColorKey (VIM)");
  }
}

void TVIM::DrawImage() {
  if (FDDPRIM != nullptr && FDDPRIM->IsLost() != DD_OK) return Report("Lost surface");
  SourceRect = RECT{0, 0, SpriteWidth(), SpriteHeight()};
  DrawImageFunc();
}

void TVIM::DrawImageFunc() {
  if (FSurface == nullptr) return Report("eFpSurface==NULL");
  if (FDDBACK == nullptr) return Report("eFDDBACK==NULL");
  const TControl* engine = Parent();
  const std::optional<HRESULT> result = BlitClipped(FDDBACK, FSurface, ShowX, ShowY, SourceRect, BltFlags,
                                                     engine->Width(), engine->Height());
  if (!result) return;
  LastResult = *result;
  if (LastResult != DD_OK) Report(BlitFailureText(LastResult, "BMP"));
}

void TVIM::RestoreSurface() {
  if (FSurface == nullptr) return;
  if (FSurface->Restore() != DD_OK) return Report("Can't restore surface TVIM");
  HDC dc = nullptr;
  if (FSurface->GetDC(&dc) != DD_OK) {
    SafeRelease(FSurface);
    return Report("eFpSurface->GetDC (BMP)");
  }
  PutPicture(dc);
  FSurface->ReleaseDC(dc);
}

void TVIM::CloseDXImage() { SafeRelease(FSurface); }
