/*
 * Runs a full-screen display engine. SetEnabled loads the settings and opens DirectDraw on the
 * default device or, in dual-monitor mode, on the third device enumerated. It then builds a
 * primary surface with one back buffer and clears and flips it. Failures store a message,
 * optionally release everything, and raise OnError. Closing stops the clock and idle handler,
 * tells the owner form's image and movie sprites to close, then releases the display objects.
 */
#include "engine/TVss.h"

#include <strings.h>

#include "engine/EngineSprite.h"
#include "platform/Application.h"

namespace {

// Letter case is ignored, so "tvim" matches as well as "TVIM".
bool SameClassName(const std::string& name, const char* wanted) {
  return strcasecmp(name.c_str(), wanted) == 0;
}

// Records every display device; the third one reported is taken as the secondary monitor.
bool EnumScreensCallback(GUID* guid, const char*, const char*, void* context, void*) {
  auto& engine = *static_cast<TVss*>(context);
  ++engine.ScreenCounter;
  if (engine.ScreenCounter == 3) {
    engine.SecondaryScreenGuid = guid != nullptr ? *guid : GUID{};
    engine.SecondaryScreenRecorded = true;
  }
  // Returning true keeps the enumeration going past the third device, so ScreenCounter ends as the
  // full count.
  return true;
}

}  // namespace

TVss::TVss(TForm* owner) : TControl(owner), FOwnerForm(owner) {
  SetWidthScreen(800);
  SetHeightScreen(600);
}

// What the engine still holds goes with it, without the events of closing (its owner is being
// destroyed).
TVss::~TVss() { ReleaseDisplayObjects(); }

void TVss::SetWidthScreen(int value) {
  WidthScreen = value;
  SetWidth(value);
}

void TVss::SetHeightScreen(int value) {
  HeightScreen = value;
  SetHeight(value);
}

void TVss::SetErrorResult(const std::string& text) { ErrorResult.Store(text); }

std::string TVss::GetErrorResult() const { return *ErrorResult.Load(); }

// The message is stored before anything is released and before OnError runs, so a handler reading
// GetErrorResult sees it.
void TVss::Report(const char* text, bool release) {
  SetErrorResult(text);
  if (release) CloseDirectDraw();
  if (OnError) OnError(*this);
}

void TVss::SetEnabled(bool value) {
  if (value == FEnabled) return;
  if (!value) {
    FEnabled = false;
    CloseDirectDraw();
    return;
  }
  // Settings load before the display opens, so the brightness and volume applied at the end are
  // the loaded ones; a Brightness of 256 or more leaves the gamma as it is.
  FEnabled = true;
  SetRegistry();
  OpenDirectDraw();
  ClearBackSurface();
  FlipSurfaces();
  if (FSettings.Brightness < 256) SetRGB(FSettings.Brightness);
  SetMasterMixVolume(static_cast<unsigned>(FSettings.SoundVolume));
}

void TVss::InstallIdle() {
  FOwnerForm->App().OnIdle = [this](bool& done) { GameLoop(*this, done); };
}

void TVss::OpenDirectDraw() {
  Application& application = FOwnerForm->App();
  if (UseIdle) InstallIdle();
  application.OnDeactivate = [this] { AppDeactivate(*this); };
  application.OnActivate = [this] { AppActivate(*this); };

  FOwnerForm->SetBorderStyle(TFormBorderStyle::bsNone);
  FOwnerForm->SetColor(0x000000);
  SetColor(0x000000);
  SetVisible(false);

  platform::DisplayDriver& driver = application.Display();
  if (DualMonitor) {
    // Fewer than two monitors is reported without releasing anything, and no DirectDraw object is
    // created.
    if (driver.MonitorCount() < 2) {
      Report("This program work only in dual monitor system!", false);
      return;
    }
    ScreenCounter = 0;
    SecondaryScreenGuid = GUID{};
    SecondaryScreenRecorded = false;
    // A failed enumeration is reported but does not stop the open; with no third device recorded,
    // a null device pointer selects the default display driver.
    if (EnumerateScreens() == E_FAIL) Report("ERROR EnumerateScreens", false);
    const GUID* device = SecondaryScreenRecorded ? &SecondaryScreenGuid : nullptr;
    if (driver.DirectDrawCreate(device, &FDD, nullptr) != DD_OK) {
      Report("Error DirectDrawCreate on secondary monitor", true);
      return;
    }
  } else if (driver.DirectDrawCreate(nullptr, &FDD, nullptr) != DD_OK) {
    Report("Error DirectDrawCreate", true);
    return;
  }

  // The cooperative level is set on the owner form unless a separate form was both enabled with
  // SetFormHandle and given with SetParentForm.
  if (!DefineFormHandle || FDDForm == nullptr) FDDForm = FOwnerForm;

  if (FDD->SetCooperativeLevel(FDDForm->Handle(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK) {
    Report("Error SetCooperativeLevel", true);
    return;
  }
  if (FDD->SetDisplayMode(static_cast<DWORD>(WidthScreen), static_cast<DWORD>(HeightScreen),
                          static_cast<DWORD>(ColorDepth)) != DD_OK) {
    Report("Error SetDisplayMode", true);
    return;
  }
  // One primary surface with a single back buffer forms a flip chain; the back buffer is then
  // taken from that chain rather than created on its own.
  DDSURFACEDESC description{};
  description.dwSize = kSurfaceDescSize;
  description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  description.dwBackBufferCount = 1;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  if (FDD->CreateSurface(&description, &FDDPRIM, nullptr) != DD_OK) {
    Report("Error CreatePrimarySurface", true);
    return;
  }
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  if (FDDPRIM->GetAttachedSurface(&caps, &FDDBACK) != DD_OK) {
    Report("Error CreateBackSurface", true);
  }
}

HRESULT TVss::EnumerateScreens() {
  return FOwnerForm->App().Display().DirectDrawEnumerateExA(EnumScreensCallback, this,
                                                            DDENUM_ATTACHEDSECONDARYDEVICES);
}

// Components that are not EngineSprite are skipped; of the rest, only those named TVIM or TVMV are
// called.
void TVss::ClosePass() {
  for (int i = 0; i < FOwnerForm->ComponentCount(); ++i) {
    TComponent* component = FOwnerForm->Components(i);
    const std::string name = component->ClassName();
    auto* sprite = dynamic_cast<EngineSprite*>(component);
    if (sprite == nullptr) continue;
    if (SameClassName(name, "TVIM")) sprite->CloseDXImage();
    else if (SameClassName(name, "TVMV")) sprite->CloseDXMovie();
  }
}

void TVss::RestorePass() {
  for (int i = 0; i < FOwnerForm->ComponentCount(); ++i) {
    TComponent* component = FOwnerForm->Components(i);
    const std::string name = component->ClassName();
    auto* sprite = dynamic_cast<EngineSprite*>(component);
    if (sprite == nullptr) continue;
    if (SameClassName(name, "TVIM")) sprite->RestoreSurface();
    else if (SameClassName(name, "TVMV")) sprite->RestoreSurfaces();
  }
}

void TVss::CloseDirectDraw() {
  // The clock stops, and a tick in progress finishes, before anything is released.
  SetTimerEnabled(false);
  FOwnerForm->App().OnIdle = nullptr;
  ClosePass();
  ReleaseDisplayObjects();
}

void TVss::ReleaseDisplayObjects() {
  SafeRelease(FGammaControl);
  FGammaEnabled = false;
  SafeRelease(FDDBACK);
  SafeRelease(FDDPRIM);
  SafeRelease(FDD);
}

void TVss::ClearBackSurface() {
  if (FDDBACK == nullptr) return;
  DDBLTFX effects{};
  effects.dwSize = kBltFxSize;
  effects.dwFillColor = 0;
  FDDBACK->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
}

void TVss::ClearAllSurface() {
  DDBLTFX effects{};
  effects.dwSize = kBltFxSize;
  effects.dwFillColor = 0;
  if (FDDPRIM != nullptr) FDDPRIM->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
  if (FDDBACK != nullptr) FDDBACK->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
}

// Nothing happens while there is no primary surface or it is not lost; if Restore fails, the
// sprites are not asked to restore.
void TVss::IsLostRestore() {
  if (FDDPRIM == nullptr || FDDPRIM->IsLost() == DD_OK) return;
  if (FDDPRIM->Restore() != DD_OK) return;
  RestorePass();
}

void TVss::FlipSurfaces() {
  IsLostRestore();
  if (FDDPRIM == nullptr) return;
  if (FDDBACK != nullptr) {
    // Overlays are drawn only when a back buffer exists; the test texts sit at heights 20, 40 and
    // 60.
    if (ShowFPS) FuncShowFPS();
    if (ShowTestString) ShowOverlayText(TestString, 20);
    if (ShowTestString2) ShowOverlayText(TestString2, 40);
    if (ShowTestString3) ShowOverlayText(TestString3, 60);
  }
  // Flip is retried while the hardware is still drawing; a lost surface is restored but this frame
  // is not flipped again, and any other result ends the call.
  for (;;) {
    const HRESULT result = FDDPRIM->Flip(nullptr, 0);
    if (result == DDERR_WASSTILLDRAWING) continue;
    if (result == DDERR_SURFACELOST) IsLostRestore();
    return;
  }
}

void TVss::AppActivate(TComponent&) {
  FActive = true;
  if (UseIdle) InstallIdle();
  SetTimerEnabled(true);
}

void TVss::AppDeactivate(TComponent&) {
  FActive = false;
  FOwnerForm->App().OnIdle = nullptr;
  SetTimerEnabled(false);
}

// The form gets a sizable border and is shrunk to 20 by 20 before closing, undoing the borderless
// full-screen look that OpenDirectDraw gave it.
void TVss::FullExit() {
  FOwnerForm->Hide();
  FOwnerForm->SetBorderStyle(TFormBorderStyle::bsSizeable);
  FOwnerForm->SetHeight(20);
  FOwnerForm->SetWidth(20);
  FOwnerForm->Close();
}
