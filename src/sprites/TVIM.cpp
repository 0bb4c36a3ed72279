/*
 * Builds the static sprite's surface in one pass. CreateDXImage borrows the engine's surfaces,
 * makes an off-screen surface of SpriteWidth x SpriteHeight, and draws the picture into it through
 * a device context, which is released before any blit. DrawImage then copies that surface every
 * frame. RestoreSurface draws the picture again after the surface's memory is lost.
 * SetTransparency needs the sprite's surface and the back surface, so it only works after
 * CreateDXImage.
 */
#include "sprites/TVIM.h"

#include "platform/DeviceContext.h"

TVIM::TVIM(TComponent* owner) : SpriteBase(owner) {}

// The surface is released with the sprite, whether or not the engine closed it first.
TVIM::~TVIM() { SafeRelease(FSurface); }

void TVIM::SetOriginalWidth(int value) {
  OriginalWidth = value;
  // StretchWidth changes only when an engine is found. For example, 200 on a 1280-wide screen
  // gives 250.
  if (const std::optional<int> width = ScaledToScreenWidth(value)) StretchWidth = *width;
}

void TVIM::SetOriginalHeight(int value) {
  OriginalHeight = value;
  if (const std::optional<int> height = ScaledToScreenHeight(value)) StretchHeight = *height;
}

void TVIM::PutPicture(HDC dc) {
  platform::DecodedImage scratch;
  // The returned reference may point into scratch, which lives until this method ends.
  const platform::DecodedImage& pixels = Picture.Pixels(scratch);
  const RECT whole{0, 0, pixels.width, pixels.height};
  // When stretching, the whole picture is resized to the stretch size. For example, a 64-column
  // picture with StretchWidth 128 fills 128 columns.
  const RECT target = Stretching ? RECT{0, 0, StretchWidth, StretchHeight} : whole;
  dc->StretchDraw(target, pixels, whole);
}

void TVIM::CreateDXImage() {
  if (!BorrowEngineSurfaces()) return;
  // A second creation replaces the surface instead of leaking the first.
  SafeRelease(FSurface);
  HDC dc = CreateOffscreenSurface(SpriteWidth(), SpriteHeight(), FSurface, "eCreateSurfaceVIM",
                                  "eFpSurface->GetDC (VIM)");
  if (dc == nullptr) return;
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
    // A failed key drops the surface altogether, so later draws report eFpSurface==NULL until
    // CreateDXImage runs again.
    SafeRelease(FSurface);
    Report("eSetColorKey (VIM)");
  }
}

void TVIM::DrawImage() {
  if (PrimaryLost()) return;
  // The whole surface is the source, and BlitToBack clips it to the screen.
  SourceRect = RECT{0, 0, SpriteWidth(), SpriteHeight()};
  DrawImageFunc();
}

void TVIM::DrawImageFunc() {
  if (FSurface == nullptr) return Report("eFpSurface==NULL");
  if (FDDBACK == nullptr) return Report("eFDDBACK==NULL");
  BlitToBack(FSurface, "BMP");
}

void TVIM::RestoreSurface() {
  if (FSurface == nullptr) return;
  // Restore brings back the surface's memory but not its pixels, so the picture is drawn into it
  // again.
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
