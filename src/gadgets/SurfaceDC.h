#pragma once
// A surface's device context for one drawing step: taken at construction, released at the end
// of the scope. Empty when the surface is missing or gives none (a lost display).
#include "platform/DDraw.h"
#include "platform/DeviceContext.h"

namespace gadgets {

class SurfaceDC {
 public:
  explicit SurfaceDC(IDirectDrawSurface* surface) : surface_(surface) {
    if (surface_ == nullptr || surface_->GetDC(&dc_) != DD_OK) {
      surface_ = nullptr;
      dc_ = nullptr;
    }
  }
  ~SurfaceDC() {
    if (surface_ != nullptr) surface_->ReleaseDC(dc_);
  }
  SurfaceDC(const SurfaceDC&) = delete;
  SurfaceDC& operator=(const SurfaceDC&) = delete;

  explicit operator bool() const { return dc_ != nullptr; }
  HDC Get() const { return dc_; }

 private:
  IDirectDrawSurface* surface_;
  HDC dc_ = nullptr;
};

// Creates the gadgets' font: the given face, pixel height and weight, default width, no italic,
// underline or strike-out, character set 0, default precisions, proof quality, variable pitch;
// and selects it into `dc`.
inline HFONT CreateGadgetFont(const char* face, int height, int weight, HDC dc) {
  constexpr DWORD kProofQuality = 2;
  constexpr DWORD kVariablePitch = 2;
  HFONT font = CreateFontA(dc, height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, kProofQuality,
                           kVariablePitch, face);
  SelectObject(dc, font);
  return font;
}

// Puts the stock font back into `dc` before `font` is deleted.
inline void DeleteGadgetFont(HDC dc, HFONT font) {
  SelectObject(dc, nullptr);
  DeleteObject(font);
}

}  // namespace gadgets
