#pragma once
// Our display layer in place of DirectDraw: the operations, records, flags and result codes
// that the engine, the sprites and the gadgets call, over software surfaces of 32-bit pixels
// (0x00RRGGBB). Names and values are DirectDraw's, so the system code reads as it was designed.
#include <cstdint>

using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR, as GDI has it

constexpr HRESULT MakeResult(std::uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT DD_OK = 0;
constexpr HRESULT E_FAIL = MakeResult(0x80004005);
constexpr HRESULT E_NOINTERFACE = MakeResult(0x80004002);
constexpr HRESULT DDERR_UNSUPPORTED = MakeResult(0x80004001);
constexpr HRESULT DDERR_GENERIC = MakeResult(0x80004005);
constexpr HRESULT DDERR_INVALIDPARAMS = MakeResult(0x80070057);
constexpr HRESULT DDERR_OUTOFMEMORY = MakeResult(0x8007000E);
constexpr HRESULT DDERR_EXCEPTION = MakeResult(0x88760037);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeResult(0x88760082);
constexpr HRESULT DDERR_INVALIDRECT = MakeResult(0x88760096);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeResult(0x887600E1);
constexpr HRESULT DDERR_SURFACEBUSY = MakeResult(0x887601AE);
constexpr HRESULT DDERR_SURFACELOST = MakeResult(0x887601C2);
constexpr HRESULT DDERR_NOTLOCKED = MakeResult(0x887601E6);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeResult(0x8876021C);
constexpr HRESULT DDERR_NOBLTHW = MakeResult(0x8876023F);
constexpr HRESULT DDERR_NOTFOUND = MakeResult(0x887600FF);
constexpr HRESULT DDERR_INVALIDMODE = MakeResult(0x88760078);

constexpr bool FAILED(HRESULT result) { return result < 0; }

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;
constexpr DWORD DDSCL_NORMAL = 0x8;

// Surface description flags.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;

// Surface capabilities.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;

// Blit flags.
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_WAIT = 0x10;

// Colour keys.
constexpr DWORD DDCKEY_SRCBLT = 0x8;

// Enumeration and capabilities.
constexpr DWORD DDENUM_ATTACHEDSECONDARYDEVICES = 0x1;
constexpr DWORD DDCAPS2_PRIMARYGAMMA = 0x20000;

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

struct GUID {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
};

struct DDSCAPS {
  DWORD dwCaps = 0;
};

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};

struct DDPIXELFORMAT {
  DWORD dwSize = 32;
  DWORD dwFlags = 0;
  DWORD dwRGBBitCount = 0;
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
};

// The surface description. `dwSize` is 108 as DirectDraw's first version has it; callers
// fill the fields their flags name and zero the rest.
struct DDSURFACEDESC {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  LONG lPitch = 0;
  DWORD dwBackBufferCount = 0;
  void* lpSurface = nullptr;
  DDPIXELFORMAT ddpfPixelFormat{};
  DDSCAPS ddsCaps{};
};
constexpr DWORD kSurfaceDescSize = 108;

struct DDBLTFX {
  DWORD dwSize = 0;
  DWORD dwFillColor = 0;
};
constexpr DWORD kBltFxSize = 100;

struct DDCAPS {
  DWORD dwSize = 0;
  DWORD dwCaps = 0;
  DWORD dwCaps2 = 0;
};
constexpr DWORD kCapsSize = 380;

struct DDGAMMARAMP {
  std::uint16_t red[256];
  std::uint16_t green[256];
  std::uint16_t blue[256];
};

class DeviceContext;
using HDC = DeviceContext*;

// A window as the platform layer knows it (a form's window, or a window another program owns).
class NativeWindow;
using HWND = NativeWindow*;

// Reference-counted interfaces: every object starts with one reference; Release drops one and
// frees the object at zero.
class IUnknownLike {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknownLike() = default;
};

class IDirectDrawGammaControl : public IUnknownLike {
 public:
  virtual HRESULT GetGammaRamp(DWORD flags, DDGAMMARAMP* ramp) = 0;
  virtual HRESULT SetGammaRamp(DWORD flags, const DDGAMMARAMP* ramp) = 0;
};

class IDirectDrawSurface : public IUnknownLike {
 public:
  virtual HRESULT IsLost() = 0;
  virtual HRESULT Restore() = 0;
  virtual HRESULT Blt(const RECT* target, IDirectDrawSurface* source, const RECT* sourceRect,
                      DWORD flags, const DDBLTFX* fx) = 0;
  virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, const RECT* sourceRect,
                          DWORD flags) = 0;
  virtual HRESULT Flip(IDirectDrawSurface* targetOverride, DWORD flags) = 0;
  virtual HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** result) = 0;
  virtual HRESULT SetColorKey(DWORD flags, const DDCOLORKEY* key) = 0;
  virtual HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, DWORD flags, void* event) = 0;
  virtual HRESULT Unlock(void* pointer) = 0;
  virtual HRESULT GetDC(HDC* dc) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
  virtual HRESULT QueryGammaControl(IDirectDrawGammaControl** result) = 0;
  // Not one of DirectDraw's: the surface holds much for how little of it is copied (one frame
  // of a sheet, of which one is drawn at a time), so the display may keep its pixels smaller
  // at some cost to each copy. It applies from the next drawing on; a display that cannot
  // ignores it.
  virtual void PreferSmallPixels() {}
};

class IDirectDraw : public IUnknownLike {
 public:
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
  virtual HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** result,
                                void* outer) = 0;
  virtual HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) = 0;
};

using LPDDENUMCALLBACKEXA = bool (*)(GUID* guid, const char* description, const char* name,
                                     void* context, void* monitor);

// Releases an interface pointer if set and clears it.
template <typename T>
void SafeRelease(T*& object) {
  if (object != nullptr) {
    object->Release();
    object = nullptr;
  }
}
