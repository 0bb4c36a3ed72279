/*
 * Turns a tall sheet into one surface per frame, in two phases. PrepareDXMovie checks the band
 * height, derives the frame count and the fixed surface size, and releases the old frames.
 * CutFrames then draws each band into its own surface. A JPEG sheet with a stored copy takes its
 * bands from dibBitmap_; every other sheet reads them through TPictureRows. DrawMovie blits
 * surfaces_[NumberFrame]. SetTransparency keys each frame by a colour matched on that surface, and
 * RestoreSurfaces draws the bands again after a loss.
 */
#include "sprites/TVMV.h"

#include <algorithm>

#include "platform/DeviceContext.h"

TVMV::TVMV(TComponent* owner) : SpriteBase(owner) {}

// The frames are released with the sheet, whether or not the engine closed it first.
TVMV::~TVMV() { CloseDXMovie(); }

void TVMV::SetYOffsetFrame(int value) {
  OriginalHeight = value;
  if (!Stretching) return;
  // The width scaled is the picture's width. The stretch size changes only if both scalings
  // succeed.
  const std::optional<int> width = ScaledToScreenWidth(Picture.Width());
  const std::optional<int> height = ScaledToScreenHeight(value);
  if (width && height) {
    StretchWidth = *width;
    StretchHeight = *height;
  }
}

void TVMV::SetDibBitmap(const platform::DecodedImage* bitmap) {
  if (bitmap == nullptr) return;
  dibBitmap_ = *bitmap;
  dibLoaded_ = true;
  dibFromPicture_ = false;
}

void TVMV::LoadDibFromPicture() {
  dibBitmap_ = {};
  dibLoaded_ = true;
  dibFromPicture_ = true;
}

// Frame k's band of the source, scaled by whole pixels into the surface.
void TVMV::PutFrame(HDC dc, int frame, TPictureRows& rows) {
  // For example, frame 3 with 40-row bands starts at picture row 120.
  int top = frame * OriginalHeight;
  const platform::DecodedImage* source = &dibBitmap_;
  // A stored DIB copy is read directly. A non-JPEG sheet, or one set up by LoadDibFromPicture,
  // reads its band through rows.
  if (!fromDib_ || dibFromPicture_) {
    source = rows.Rows(top, OriginalHeight, top);
    if (source == nullptr) return;
  }
  // The band's full width and its height are both scaled to the fixed frame surface size.
  const RECT band{0, top, source->width, top + OriginalHeight};
  dc->StretchDraw(RECT{0, 0, surfaceWidth_, surfaceHeight_}, *source, band);
}

void TVMV::CreateDXMovie() {
  if (PrepareDXMovie()) CutFrames(0, frameCount_);
}

// A failure returns before CloseDXMovie runs, so any frames from an earlier creation stay in
// place.
bool TVMV::PrepareDXMovie() {
  if (!BorrowEngineSurfaces()) return false;
  if (OriginalHeight == 0) {
    Report("Not defined OriginalHeight");
    return false;
  }
  // A negative band height cuts nothing.
  frameCount_ = OriginalHeight > 0 ? Picture.Height() / OriginalHeight : 0;
  // More than kMaxFrames would run past surfaces_, so the count is zeroed and nothing is cut or
  // drawn.
  if (frameCount_ > kMaxFrames) {
    frameCount_ = 0;
    Report("TOO match sprites");
    return false;
  }
  surfaceWidth_ = FrameWidth();
  surfaceHeight_ = FrameHeight();
  // Only a JPEG sheet depends on the decoded DIB being loaded.
  fromDib_ = Picture.GraphicClassName() == "TJPEGImage";
  if (fromDib_ && !dibLoaded_) {
    Report("not loaded DIB BMP");
    return false;
  }
  CloseDXMovie();  // a second creation replaces the frames instead of leaking them
  return true;
}

// The picture's rows are read only while the frames are cut: no decoded picture stays beside
// the frames.
void TVMV::CutFrames(int first, int end) {
  TPictureRows rows(Picture);
  // The range is clamped to [0, frameCount_), so an end past the last frame stops there.
  for (int frame = std::max(first, 0); frame < std::min(end, frameCount_); ++frame) {
    Create1Surface(frame, surfaceWidth_, surfaceHeight_, rows);
  }
}

void TVMV::Create1Surface(int frame, int width, int height, TPictureRows& rows) {
  IDirectDrawSurface*& slot = surfaces_[static_cast<std::size_t>(frame)];
  HDC dc = CreateOffscreenSurface(width, height, slot, "Error CreateSurfaceMOV", "Error FpSurface->GetDC (MOV)");
  if (dc == nullptr) return;
  slot->PreferSmallPixels();  // one frame of many, drawn one at a time
  PutFrame(dc, frame, rows);
  slot->ReleaseDC(dc);
}

void TVMV::SetTransparency(bool on) {
  // With no frames cut, neither the flags nor Transparency change.
  if (frameCount_ == 0) return;
  if (!on) {
    BltFlags = DDBLTFAST_NOCOLORKEY;
    Transparency = false;
    return;
  }
  BltFlags = DDBLTFAST_SRCCOLORKEY;
  for (int frame = 0; frame < frameCount_; ++frame) {
    // Passing CLR_INVALID makes DDColorMatch read pixel (0, 0) as it already is, without writing a
    // colour.
    DDSetColorKey(surfaces_[static_cast<std::size_t>(frame)], CLR_INVALID, frame);
  }
  Transparency = true;
}

void TVMV::DDSetColorKey(IDirectDrawSurface*& surface, COLORREF colour, int /*frame*/) {
  if (surface == nullptr) return;
  const DWORD key = DDColorMatch(surface, colour);
  DDCOLORKEY range{key, key};
  // Using the same value for both ends of the range keys out exactly one colour.
  LastResult = surface->SetColorKey(DDCKEY_SRCBLT, &range);
  if (LastResult != DD_OK) {
    // A frame whose key fails is released; DrawImageFunc then skips it, because its slot is null.
    SafeRelease(surface);
    Report("Error SetColorKey (ANI)");
  }
}

DWORD TVMV::DDColorMatch(IDirectDrawSurface* surface, COLORREF colour) {
  HDC dc = nullptr;
  COLORREF remembered = 0;
  // A real colour is written into pixel (0, 0) through GDI, so that the surface's own format
  // converts it; CLR_INVALID skips this write.
  const bool writeColour = colour != CLR_INVALID && surface->GetDC(&dc) == DD_OK;
  if (writeColour) {
    remembered = GetPixel(dc, 0, 0);
    SetPixel(dc, 0, 0, colour);
    surface->ReleaseDC(dc);
  }
  DDSURFACEDESC locked{};
  locked.dwSize = kSurfaceDescSize;
  HRESULT result;
  do {
    // Retries while the blitter is busy. Any other failure leaves match at CLR_INVALID.
    result = surface->Lock(nullptr, &locked, 0, nullptr);
  } while (result == DDERR_WASSTILLDRAWING);
  DWORD match = CLR_INVALID;
  if (result == DD_OK) {
    match = *static_cast<const DWORD*>(locked.lpSurface);
    const DWORD bits = locked.ddpfPixelFormat.dwRGBBitCount;
    // Keeps only the pixel's own bits. At 16 bits per pixel the mask is 0xFFFF, which drops the
    // next pixel read along with it in the 32-bit word.
    if (bits < 32) match &= (DWORD{1} << bits) - 1;
    surface->Unlock(nullptr);
  }
  // Puts the corner pixel back, so the frame's picture is left unchanged.
  if (writeColour && surface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, remembered);
    surface->ReleaseDC(dc);
  }
  return match;
}

void TVMV::DrawMovie() {
  if (PrimaryLost()) return;
  SourceRect = RECT{0, 0, FrameWidth(), FrameHeight()};
  DrawImageFunc();
}

void TVMV::DrawImageFunc() {
  // A frame number out of range draws nothing and reports nothing.
  if (NumberFrame < 0 || NumberFrame >= frameCount_) return;
  IDirectDrawSurface* surface = surfaces_[static_cast<std::size_t>(NumberFrame)];
  if (surface == nullptr || FDDBACK == nullptr) return;
  BlitToBack(surface, "MOV");
}

void TVMV::RestoreSurfaces() {
  TPictureRows rows(Picture);
  for (int frame = 0; frame < frameCount_; ++frame) {
    IDirectDrawSurface*& slot = surfaces_[static_cast<std::size_t>(frame)];
    if (slot == nullptr) continue;
    if (slot->Restore() != DD_OK) {
      Report("Can't restore surface TVMV");
      break;  // later frames are not restored
    }
    HDC dc = nullptr;
    if (slot->GetDC(&dc) != DD_OK) {
      // A frame that cannot be drawn again is dropped instead of being left lost, and the loop
      // goes on to the next frame.
      SafeRelease(slot);
      Report("Error FpSurface->GetDC (RestoreSurfaces)");
      continue;
    }
    PutFrame(dc, frame, rows);
    slot->ReleaseDC(dc);
  }
}

void TVMV::CloseDXMovie() {
  for (IDirectDrawSurface*& slot : surfaces_) SafeRelease(slot);
}
