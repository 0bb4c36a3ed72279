#include "sprites/TVMV.h"

#include "engine/TVss.h"
#include "platform/DeviceContext.h"
#include "sprites/SpriteBlit.h"

TVMV::TVMV(TComponent* owner) : TImage(owner) {}

// The frames are released with the sheet, whether or not the engine closed it first.
TVMV::~TVMV() { CloseDXMovie(); }

TVss* TVMV::Engine() const { return dynamic_cast<TVss*>(Parent()); }

void TVMV::Report(const char* text) {
  ErrorResult.Set(text);
  if (OnError) OnError(*this);
}

void TVMV::Report(const std::string& text) {
  ErrorResult.Set(text);
  if (OnError) OnError(*this);
}

void TVMV::SetShowX(int value) {
  TVss* engine = Engine();
  ShowX = Stretching && engine != nullptr ? ScaleFromDesign(value, engine->WidthScreen, 1024) : value;
}

void TVMV::SetShowY(int value) {
  TVss* engine = Engine();
  ShowY = Stretching && engine != nullptr ? ScaleFromDesign(value, engine->HeightScreen, 768) : value;
}

void TVMV::SetYOffsetFrame(int value) {
  OriginalHeight = value;
  TVss* engine = Engine();
  if (Stretching && engine != nullptr) {
    StretchWidth = ScaleFromDesign(Picture.Width(), engine->WidthScreen, 1024);
    StretchHeight = ScaleFromDesign(value, engine->HeightScreen, 768);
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

TPictureRows& TVMV::PictureRows() {
  if (!pictureRows_) pictureRows_ = std::make_unique<TPictureRows>(Picture);
  return *pictureRows_;
}

// Frame k's band of the source, scaled by whole pixels into the surface.
void TVMV::PutFrame(HDC dc, int frame) {
  int top = frame * OriginalHeight;
  const platform::DecodedImage* source = &dibBitmap_;
  if (!fromDib_ || dibFromPicture_) {
    source = PictureRows().Rows(top, OriginalHeight, top);
    if (source == nullptr) return;
  }
  const RECT band{0, top, source->width, top + OriginalHeight};
  dc->StretchDraw(RECT{0, 0, surfaceWidth_, surfaceHeight_}, *source, band);
}

void TVMV::CreateDXMovie() {
  TVss* engine = Engine();
  FDD = engine != nullptr ? engine->FDD : nullptr;
  if (FDD == nullptr) return Report("FDD==NULL");
  FDDBACK = engine->FDDBACK;
  if (FDDBACK == nullptr) return Report("FDDBACK==NULL");
  FDDPRIM = engine->FDDPRIM;
  if (FDDPRIM == nullptr) return Report("FDDPRIM==NULL");
  if (OriginalHeight == 0) return Report("Not defined OriginalHeight");
  // A negative band height cuts nothing.
  frameCount_ = OriginalHeight > 0 ? Picture.Height() / OriginalHeight : 0;
  if (frameCount_ > kMaxFrames) {
    frameCount_ = 0;
    return Report("TOO match sprites");
  }
  surfaceWidth_ = FrameWidth();
  surfaceHeight_ = FrameHeight();
  fromDib_ = Picture.GraphicClassName() == "TJPEGImage";
  if (fromDib_ && !dibLoaded_) return Report("not loaded DIB BMP");
  CloseDXMovie();  // a second creation replaces the frames instead of leaking them
  for (int frame = 0; frame < frameCount_; ++frame) Create1Surface(frame, surfaceWidth_, surfaceHeight_);
  pictureRows_.reset();
}

void TVMV::Create1Surface(int frame, int width, int height) {
  IDirectDrawSurface*& slot = surfaces_[static_cast<std::size_t>(frame)];
  DDSURFACEDESC description{};
  description.dwSize = kSurfaceDescSize;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description.dwWidth = static_cast<DWORD>(width);
  description.dwHeight = static_cast<DWORD>(height);
  LastResult = FDD->CreateSurface(&description, &slot, nullptr);
  if (LastResult != DD_OK) {
    SafeRelease(slot);
    return Report("Error CreateSurfaceMOV");
  }
  slot->PreferSmallPixels();  // one frame of many, drawn one at a time
  HDC dc = nullptr;
  LastResult = slot->GetDC(&dc);
  if (LastResult != DD_OK) {
    SafeRelease(slot);
    return Report("Error FpSurface->GetDC (MOV)");
  }
  PutFrame(dc, frame);
  slot->ReleaseDC(dc);
}

void TVMV::SetTransparency(bool on) {
  if (frameCount_ == 0) return;
  if (!on) {
    BltFlags = DDBLTFAST_NOCOLORKEY;
    Transparency = false;
    return;
  }
  BltFlags = DDBLTFAST_SRCCOLORKEY;
  for (int frame = 0; frame < frameCount_; ++frame) {
    DDSetColorKey(surfaces_[static_cast<std::size_t>(frame)], CLR_INVALID, frame);
  }
  Transparency = true;
}

void TVMV::DDSetColorKey(IDirectDrawSurface*& surface, COLORREF colour, int /*frame*/) {
  if (surface == nullptr) return;
  const DWORD key = DDColorMatch(surface, colour);
  DDCOLORKEY range{key, key};
  LastResult = surface->SetColorKey(DDCKEY_SRCBLT, &range);
  if (LastResult != DD_OK) {
    SafeRelease(surface);
    Report("Error SetColorKey (ANI)");
  }
}

DWORD TVMV::DDColorMatch(IDirectDrawSurface* surface, COLORREF colour) {
  HDC dc = nullptr;
  COLORREF remembered = 0;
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
    result = surface->Lock(nullptr, &locked, 0, nullptr);
  } while (result == DDERR_WASSTILLDRAWING);
  DWORD match = CLR_INVALID;
  if (result == DD_OK) {
    match = *static_cast<const DWORD*>(locked.lpSurface);
    const DWORD bits = locked.ddpfPixelFormat.dwRGBBitCount;
    if (bits < 32) match &= (DWORD{1} << bits) - 1;
    surface->Unlock(nullptr);
  }
  if (writeColour && surface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, remembered);
    surface->ReleaseDC(dc);
  }
  return match;
}

void TVMV::DrawMovie() {
  if (FDDPRIM != nullptr && FDDPRIM->IsLost() != DD_OK) return Report("Lost surface");
  SourceRect = RECT{0, 0, FrameWidth(), FrameHeight()};
  DrawImageFunc();
}

void TVMV::DrawImageFunc() {
  if (NumberFrame < 0 || NumberFrame >= frameCount_) return;
  IDirectDrawSurface* surface = surfaces_[static_cast<std::size_t>(NumberFrame)];
  if (surface == nullptr || FDDBACK == nullptr) return;
  const TControl* engine = Parent();
  const std::optional<HRESULT> result = BlitClipped(FDDBACK, surface, ShowX, ShowY, SourceRect, BltFlags,
                                                     engine->Width(), engine->Height());
  if (!result) return;
  LastResult = *result;
  if (LastResult != DD_OK) Report(BlitFailureText(LastResult, "MOV"));
}

void TVMV::RestoreSurfaces() {
  for (int frame = 0; frame < frameCount_; ++frame) {
    IDirectDrawSurface*& slot = surfaces_[static_cast<std::size_t>(frame)];
    if (slot == nullptr) continue;
    if (slot->Restore() != DD_OK) {
      Report("Can't restore surface TVMV");
      break;  // later frames are not restored
    }
    HDC dc = nullptr;
    if (slot->GetDC(&dc) != DD_OK) {
      SafeRelease(slot);
      Report("Error FpSurface->GetDC (RestoreSurfaces)");
      continue;
    }
    PutFrame(dc, frame);
    slot->ReleaseDC(dc);
  }
  pictureRows_.reset();
}

void TVMV::CloseDXMovie() {
  for (IDirectDrawSurface*& slot : surfaces_) SafeRelease(slot);
}
