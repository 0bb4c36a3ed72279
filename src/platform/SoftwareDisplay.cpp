/*
 * Emulates a DirectDraw driver in memory: SoftwareDisplayDriver makes SoftwareDirectDraw objects
 * that, after SetCooperativeLevel and SetDisplayMode, create a primary surface (with at most one
 * back buffer) and off-screen surfaces, all 32-bit pixel arrays. Each of these objects holds a
 * shared_ptr to one SoftwareDisplayState, which lists the live surfaces under its mutex, owns the
 * text engine and the pool of spare pixel buffers, and carries an optional DisplayCallHook. Most
 * calls consult the hook first and return its non-zero result instead of running. Flip swaps
 * primary and back pixels and hands them to the window's FramePresenter. Off-screen surfaces are
 * packed after a lock or device context is released and unpacked before the next draw.
 */
#include "platform/SoftwareDisplay.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Blit.h"
#include "platform/DeviceContext.h"
#include "platform/NativeWindow.h"
#include "platform/PackedPixels.h"
#include "platform/SparePixels.h"
#include "platform/TextEngine.h"
#include "platform/ZeroedPixels.h"

namespace platform {

class SoftwareSurface;

// What the driver, its DirectDraw objects and their surfaces share. Surfaces keep it alive,
// so a surface released after its DirectDraw object is still safe.
struct SoftwareDisplayState {
  // Guards the surface list, the surface counter and the lazy creation of the text engine.
  std::mutex mutex;
  // Each surface adds itself in its constructor and erases itself in its destructor, so
  // LoseSurfaces, LiveSurfaces and PixelBytes walk only surfaces still alive.
  std::vector<SoftwareSurface*> surfaces;
  // Atomic so AttachRecorder may change it while calls run on other threads; null means no hook.
  std::atomic<DisplayCallHook*> recorder{nullptr};
  std::unique_ptr<TextEngine> text;
  SparePixels spare;  // flat pixels that packed surfaces gave back
  // Numbers the off-screen surfaces' names "surface1", "surface2", … in creation order; numbers
  // are never reused.
  int nextSurfaceNumber = 1;
  bool gammaSupported = true;
  bool packDrawnSurfaces = true;

  // Created on the first GetDC; the mutex makes two threads calling at once create only one
  // engine.
  TextEngine& Text() {
    std::lock_guard lock(mutex);
    if (!text) text = std::make_unique<TextEngine>();
    return *text;
  }
};

namespace {

// 2^26 pixels of 4 bytes each is 256 MiB. CreateSurface refuses larger requests before allocating:
// 8192×8192 is exactly 2^26 and passes, while 16384×8192 fails.
constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 26;  // 64 Mpixel, 256 MiB
constexpr DWORD kMaxSurfaceSide = 32768;
constexpr HRESULT kDcAlreadyCreated = MakeResult(0x8876021D);
constexpr HRESULT kNoDc = MakeResult(0x887600B4);

std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

std::string RectText(const RECT* rect) {
  if (rect == nullptr) return "null";
  return "(" + std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
         std::to_string(rect->right) + "," + std::to_string(rect->bottom) + ")";
}

// Asks the test double, if one is attached, whether the call may run. `args` is formatted only
// then, so the normal path builds no text.
template <typename Args>
HRESULT Hook(SoftwareDisplayState& state, const std::string& object, const char* operation,
             Args&& args) {
  // The acquire load pairs with AttachRecorder's release store, so a hook attached on another
  // thread is seen fully built.
  DisplayCallHook* recorder = state.recorder.load(std::memory_order_acquire);
  if (recorder == nullptr) return DD_OK;
  return recorder->OnCall(object, operation, args());
}

}  // namespace

// Shows the handle as a number, so hook texts tell windows apart without using the window.
std::string WindowText(HWND window) {
  return window == nullptr ? "null" : "window@" + std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

class SoftwareGammaControl final : public IDirectDrawGammaControl {
 public:
  SoftwareGammaControl(std::shared_ptr<SoftwareDisplayState> state, FramePresenter* presenter)
      : state_(std::move(state)), presenter_(presenter) {}

  // The count starts at 1 for the creator's reference; the object deletes itself when Release
  // reaches zero.
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetGammaRamp(DWORD flags, DDGAMMARAMP* ramp) override {
    if (HRESULT forced = Hook(*state_, "gamma", "GetGammaRamp", [&] { return std::to_string(flags); }))
      return forced;
    // A control made without a presenter rejects every ramp call as invalid.
    if (ramp == nullptr || presenter_ == nullptr) return DDERR_INVALIDPARAMS;
    return presenter_->GetGammaRamp(*ramp) ? DD_OK : DDERR_UNSUPPORTED;
  }
  HRESULT SetGammaRamp(DWORD flags, const DDGAMMARAMP* ramp) override {
    if (HRESULT forced = Hook(*state_, "gamma", "SetGammaRamp", [&] { return std::to_string(flags); }))
      return forced;
    if (ramp == nullptr || presenter_ == nullptr) return DDERR_INVALIDPARAMS;
    return presenter_->SetGammaRamp(*ramp) ? DD_OK : DDERR_UNSUPPORTED;
  }

 private:
  std::shared_ptr<SoftwareDisplayState> state_;
  FramePresenter* presenter_;
  std::atomic<ULONG> references_{1};
};

class SoftwareSurface final : public IDirectDrawSurface {
 public:
  enum class Kind { Primary, Back, Offscreen };

  // Off-screen surfaces reuse a buffer from the spare pool, while chain surfaces get fresh
  // ZeroedPixels; Take is passed true wherever the pixels are not then overwritten and false only
  // in Unpack, where the packed data fills them.
  SoftwareSurface(std::shared_ptr<SoftwareDisplayState> state, Kind kind, int width, int height,
                  FramePresenter* presenter)
      : state_(std::move(state)), kind_(kind), width_(width), height_(height), presenter_(presenter),
        pixels_(kind == Kind::Offscreen ? state_->spare.Take(PixelCount(), true) : ZeroedPixels(PixelCount())),
        storedBytes_(pixels_.Bytes()) {
    // The name and the list entry are set under the mutex because the counter and the list are
    // shared with other surfaces and the driver.
    std::lock_guard lock(state_->mutex);
    switch (kind) {
      case Kind::Primary: name_ = "primary"; break;
      case Kind::Back: name_ = "back"; break;
      case Kind::Offscreen: name_ = "surface" + std::to_string(state_->nextSurfaceNumber++); break;
    }
    state_->surfaces.push_back(this);
  }

  ~SoftwareSurface() override {
    // A primary drops the reference it holds on its back buffer through ReleaseInternal, so the
    // hook is not told of that release.
    if (back_ != nullptr) back_->ReleaseInternal();
    std::lock_guard lock(state_->mutex);
    std::erase(state_->surfaces, this);
  }

  const std::string& Name() const { return name_; }
  void AttachBack(SoftwareSurface* back) { back_ = back; }
  void MarkLost() { lost_.store(true, std::memory_order_release); }
  bool Lost() const { return lost_.load(std::memory_order_acquire); }
  // Relaxed: the figure only feeds PixelBytes and orders no other memory.
  std::size_t StoredBytes() const { return storedBytes_.load(std::memory_order_relaxed); }

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The hook hears of the release, but its answer is ignored: the reference is always dropped.
    Hook(*state_, name_, "Release", [] { return std::string(); });
    return ReleaseInternal();
  }

  HRESULT IsLost() override {
    if (HRESULT forced = Hook(*state_, name_, "IsLost", [] { return std::string(); })) return forced;
    return Lost() ? DDERR_SURFACELOST : DD_OK;
  }

  HRESULT Restore() override {
    if (HRESULT forced = Hook(*state_, name_, "Restore", [] { return std::string(); })) return forced;
    // RestoreMemory does nothing to a surface that is not lost, so Restore on a healthy surface
    // keeps its pixels; on a primary it also restores the back buffer.
    RestoreMemory();
    if (back_ != nullptr) back_->RestoreMemory();
    return DD_OK;
  }

  HRESULT Blt(const RECT* target, IDirectDrawSurface* source, const RECT* sourceRect, DWORD flags,
              const DDBLTFX* fx) override {
    if (HRESULT forced = Hook(*state_, name_, "Blt", [&] {
          return RectText(target) + "," + (source ? "surface" : "null") + "," +
                 RectText(sourceRect) + "," + Hex(flags) + "," +
                 (fx ? std::to_string(fx->dwSize) + "," + std::to_string(fx->dwFillColor) : "null");
        }))
      return forced;
    if (Lost()) return DDERR_SURFACELOST;
    // Only colour fills are run: the flag set, fx given and no source surface.
    if ((flags & DDBLT_COLORFILL) == 0 || fx == nullptr || source != nullptr) return DDERR_UNSUPPORTED;
    RECT area{0, 0, width_, height_};
    if (target != nullptr) area = *target;
    // A null target fills the whole surface; on a 640×480 surface a target (600,0,700,10) is
    // refused because its right edge 700 passes 640.
    if (!Inside(area, width_, height_)) return DDERR_INVALIDRECT;
    // Packed pixels cannot be filled in place, so they are unpacked first.
    if (!Unpack()) return DDERR_OUTOFMEMORY;
    FillPixels(View(), area.left, area.top, area.right - area.left, area.bottom - area.top,
               fx->dwFillColor);
    return DD_OK;
  }

  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, const RECT* sourceRect,
                  DWORD flags) override {
    if (HRESULT forced = Hook(*state_, name_, "BltFast", [&] {
          const auto* from = static_cast<SoftwareSurface*>(source);
          return std::to_string(x) + "," + std::to_string(y) + "," + (from ? from->name_ : "null") +
                 "," + RectText(sourceRect) + "," + std::to_string(flags);
        }))
      return forced;
    auto* from = static_cast<SoftwareSurface*>(source);
    if (from == nullptr) return DDERR_INVALIDPARAMS;
    if (Lost() || from->Lost()) return DDERR_SURFACELOST;
    RECT area{0, 0, from->width_, from->height_};
    if (sourceRect != nullptr) area = *sourceRect;
    if (!Inside(area, from->width_, from->height_)) return DDERR_INVALIDRECT;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The destination has the source area's size placed at (x, y): a 100×50 area at (600,450) on a
    // 640×480 surface reaches (700,500) and is refused.
    const RECT destination{static_cast<LONG>(x), static_cast<LONG>(y),
                           static_cast<LONG>(x) + width, static_cast<LONG>(y) + height};
    if (x > kMaxSurfaceSide || y > kMaxSurfaceSide || !Inside(destination, width_, height_))
      return DDERR_INVALIDRECT;
    // An empty area is accepted but copies nothing, and it returns before Unpack, so a packed
    // target stays packed.
    if (width == 0 || height == 0) return DD_OK;
    if (!Unpack()) return DDERR_OUTOFMEMORY;
    // The key applies only when the flag is given and the source has one; only its low value is
    // used.
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && from->hasKey_;
    const DWORD key = from->key_.dwColorSpaceLowValue;
    // A packed source copies straight out of its packed form; only the destination needs flat
    // pixels.
    if (from->packed_) {
      from->packed_->Copy(View(), destination.left, destination.top, area.left, area.top, width, height,
                          keyed, key);
    } else if (keyed) {
      CopyPixelsKeyed(View(), destination.left, destination.top, from->View(), area.left, area.top,
                      width, height, key);
    } else {
      CopyPixels(View(), destination.left, destination.top, from->View(), area.left, area.top, width,
                 height);
    }
    return DD_OK;
  }

  HRESULT Flip(IDirectDrawSurface* targetOverride, DWORD flags) override {
    if (HRESULT forced = Hook(*state_, name_, "Flip", [&] {
          return std::string(targetOverride ? "surface" : "null") + "," + std::to_string(flags);
        }))
      return forced;
    if (kind_ != Kind::Primary || back_ == nullptr) return DDERR_NOTFOUND;
    if (Lost() || back_->Lost()) return DDERR_SURFACELOST;
    // A swap, not a copy: the back buffer now holds the previous frame and the next drawing
    // overwrites it. The presenter is given a pitch of one row's width in pixels.
    std::swap(pixels_, back_->pixels_);
    if (presenter_ != nullptr) presenter_->Present(pixels_.data(), width_, height_, width_);
    // Off-screen surfaces are drawn when made or restored, before the frames that show them:
    // the buffers kept for drawing them are not needed until the next time.
    state_->spare.Release();
    return DD_OK;
  }

  HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** result) override {
    if (HRESULT forced = Hook(*state_, name_, "GetAttachedSurface",
                              [&] { return "caps=" + Hex(caps ? caps->dwCaps : 0); }))
      return forced;
    if (result == nullptr || caps == nullptr) return DDERR_INVALIDPARAMS;
    if (back_ == nullptr || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0) return DDERR_NOTFOUND;
    // The caller gets its own reference to release; the primary keeps the one it already holds.
    back_->AddRef();
    *result = back_;
    return DD_OK;
  }

  HRESULT SetColorKey(DWORD flags, const DDCOLORKEY* key) override {
    if (HRESULT forced = Hook(*state_, name_, "SetColorKey", [&] {
          return std::to_string(flags) + "," +
                 (key ? Hex(key->dwColorSpaceLowValue) + "," + Hex(key->dwColorSpaceHighValue) : "null");
        }))
      return forced;
    // Only source-blit keys are kept; a null key clears the surface's key.
    if ((flags & DDCKEY_SRCBLT) == 0) return DDERR_UNSUPPORTED;
    if (key == nullptr) {
      hasKey_ = false;
      return DD_OK;
    }
    key_ = *key;
    hasKey_ = true;
    return DD_OK;
  }

  HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, DWORD flags, void* /*event*/) override {
    if (HRESULT forced = Hook(*state_, name_, "Lock",
                              [&] { return RectText(rect) + "," + std::to_string(flags); }))
      return forced;
    // Only whole-surface locks are taken, one at a time; PackIfWorthIt does nothing while locked_
    // is set, so the handed-out pointer stays valid until Unlock.
    if (desc == nullptr || rect != nullptr) return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    if (locked_) return DDERR_SURFACEBUSY;
    if (!Unpack()) return DDERR_OUTOFMEMORY;
    locked_ = true;
    Describe(*desc);
    return DD_OK;
  }

  HRESULT Unlock(void* /*pointer*/) override {
    if (HRESULT forced = Hook(*state_, name_, "Unlock", [] { return std::string(); })) return forced;
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    // Unlock is where a freshly drawn off-screen surface may be packed.
    PackIfWorthIt();
    return DD_OK;
  }

  HRESULT GetDC(HDC* dc) override {
    if (HRESULT forced = Hook(*state_, name_, "GetDC", [] { return std::string(); })) return forced;
    if (dc == nullptr) return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    // Only one device context may be out at a time.
    if (dcOut_) return kDcAlreadyCreated;
    if (!Unpack()) return DDERR_OUTOFMEMORY;
    if (!dc_) dc_.emplace(state_->Text(), View());
    // The context is made once and pointed at the current pixels on every call, since Unpack or
    // Flip may have moved them since the last call.
    dc_->Reset(View());
    dcOut_ = true;
    *dc = &*dc_;
    return DD_OK;
  }

  HRESULT ReleaseDC(HDC dc) override {
    if (HRESULT forced = Hook(*state_, name_, "ReleaseDC", [] { return std::string(); })) return forced;
    // Only the context this surface handed out may be given back.
    if (!dcOut_ || !dc_ || dc != &*dc_) return kNoDc;
    dcOut_ = false;
    PackIfWorthIt();
    return DD_OK;
  }

  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override {
    if (desc == nullptr) return DDERR_INVALIDPARAMS;
    Describe(*desc);
    // The pointer is cleared because without a lock the pixels may be packed or moved at any time.
    desc->lpSurface = nullptr;
    return DD_OK;
  }

  // The flag is read by later packing and passed to PackedPixels::Pack.
  void PreferSmallPixels() override { smallPixels_ = true; }

  HRESULT QueryGammaControl(IDirectDrawGammaControl** result) override {
    if (HRESULT forced = Hook(*state_, name_, "QueryInterface", [] { return std::string("gamma"); }))
      return forced;
    if (result == nullptr) return DDERR_INVALIDPARAMS;
    // Gamma comes only from the primary and only when the driver options allow it; each call makes
    // a new control whose single reference belongs to the caller.
    if (kind_ != Kind::Primary || !state_->gammaSupported) return E_NOINTERFACE;
    *result = new SoftwareGammaControl(state_, presenter_);
    return DD_OK;
  }

 private:
  // Edges may equal the size, so an empty area on the border passes: (640,0,640,480) is inside a
  // 640-wide surface.
  static bool Inside(const RECT& rect, int width, int height) {
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
           rect.right <= width && rect.bottom <= height;
  }

  ULONG ReleaseInternal() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // Computed in size_t, so the product is not formed in int.
  std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * height_; }

  // The pixels as rows of memory; only while they are not packed.
  PixelView View() { return PixelView{pixels_.data(), width_, height_, width_}; }

  // Back to rows of memory before the pixels are drawn on or handed out; false when there is
  // no memory for them.
  bool Unpack() {
    if (!packed_) return true;
    try {
      // pixels_ is replaced before packed_ is used, so on bad_alloc the packed data is still
      // intact and the surface is unchanged.
      pixels_ = state_->spare.Take(PixelCount(), false);
    } catch (const std::bad_alloc&) {
      return false;
    }
    packed_->Unpack(View());
    packed_.reset();
    storedBytes_.store(pixels_.Bytes(), std::memory_order_relaxed);
    return true;
  }

  // An off-screen surface is only drawn on when it is made or restored (through a device
  // context or a lock), and copied from every frame: once drawn, its pixels are kept packed
  // where that saves memory. The chain's surfaces are drawn every frame and stay as they are.
  void PackIfWorthIt() {
    // Packing is skipped while the pixels are handed out (lock or device context), while lost,
    // when already packed, or when the driver options turn it off.
    if (!state_->packDrawnSurfaces || kind_ != Kind::Offscreen || packed_ || locked_ || dcOut_ || Lost()) return;
    packed_ = PackedPixels::Pack(View(), smallPixels_);
    // When Pack gives nothing, the flat pixels stay in use.
    if (!packed_) return;
    // The flat buffer goes to the spare pool for the next Unpack or new off-screen surface until
    // Flip releases the pool.
    state_->spare.Give(std::move(pixels_));
    pixels_ = ZeroedPixels();
    storedBytes_.store(packed_->Bytes(), std::memory_order_relaxed);
  }

  // A lost surface comes back blank: packed content is dropped for a fresh buffer and flat pixels
  // are cleared, so the caller must draw it again.
  void RestoreMemory() {
    if (!Lost()) return;
    if (packed_) {
      packed_.reset();
      pixels_ = state_->spare.Take(PixelCount(), true);
      storedBytes_.store(pixels_.Bytes(), std::memory_order_relaxed);
    } else {
      pixels_.Clear(PixelCount());
    }
    lost_.store(false, std::memory_order_release);
  }

  // Reports 32-bit pixels with red in the high byte and a pitch in bytes: a 640-wide surface gives
  // lPitch 2560.
  void Describe(DDSURFACEDESC& desc) {
    desc = DDSURFACEDESC{};
    desc.dwSize = kSurfaceDescSize;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(width_);
    desc.dwHeight = static_cast<DWORD>(height_);
    desc.lPitch = width_ * 4;
    desc.lpSurface = pixels_.data();
    desc.ddpfPixelFormat.dwRGBBitCount = 32;
    desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    desc.ddsCaps.dwCaps = kind_ == Kind::Primary ? (DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX)
                          : kind_ == Kind::Back  ? (DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX)
                                                 : DDSCAPS_OFFSCREENPLAIN;
  }

  std::shared_ptr<SoftwareDisplayState> state_;
  Kind kind_;
  std::string name_;
  int width_;
  int height_;
  FramePresenter* presenter_;
  ZeroedPixels pixels_;                 // none while packed; may hold more than the surface
  std::optional<PackedPixels> packed_;
  std::atomic<std::size_t> storedBytes_;  // what the pixels hold, either way
  bool smallPixels_ = false;
  SoftwareSurface* back_ = nullptr;  // one reference held by the primary
  DDCOLORKEY key_{};
  bool hasKey_ = false;
  bool locked_ = false;
  bool dcOut_ = false;
  std::optional<DeviceContext> dc_;
  std::atomic<bool> lost_{false};
  std::atomic<ULONG> references_{1};
};

class SoftwareDirectDraw final : public IDirectDraw {
 public:
  explicit SoftwareDirectDraw(std::shared_ptr<SoftwareDisplayState> state) : state_(std::move(state)) {}

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    Hook(*state_, "ddraw", "Release", [] { return std::string(); });
    const ULONG left = --references_;
    if (left == 0) {
      // Releasing the object gives the display mode back.
      if (fullScreen_ && window_ != nullptr) window_->Presenter().EndFullScreen();
      delete this;
    }
    return left;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    if (HRESULT forced = Hook(*state_, "ddraw", "SetCooperativeLevel", [&] {
          return WindowText(window) + "," + std::to_string(flags);
        }))
      return forced;
    // Exclusive mode needs a window; exclusive_ needs both the exclusive and full-screen flags,
    // and each call replaces the window and the mode.
    if ((flags & DDSCL_EXCLUSIVE) != 0 && window == nullptr) return DDERR_INVALIDPARAMS;
    window_ = window;
    exclusive_ = (flags & DDSCL_EXCLUSIVE) != 0 && (flags & DDSCL_FULLSCREEN) != 0;
    return DD_OK;
  }

  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
    if (HRESULT forced = Hook(*state_, "ddraw", "SetDisplayMode", [&] {
          return std::to_string(width) + "," + std::to_string(height) + "," + std::to_string(bitsPerPixel);
        }))
      return forced;
    if (!exclusive_ || window_ == nullptr) return DDERR_NOEXCLUSIVEMODE;
    // Only 32 bits per pixel, and each side from 1 to 16384.
    if (bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 || height > 16384)
      return DDERR_INVALIDMODE;
    // Where the mode is refused, the run still shows, over the whole screen, and still takes
    // the input that ends it.
    platform::FramePresenter& presenter = window_->Presenter();
    // When switching the mode fails, covering the screen at that size is tried; either way the
    // request counts as full screen.
    if (!presenter.BeginFullScreen(static_cast<int>(width), static_cast<int>(height)) &&
        !presenter.CoverScreen(static_cast<int>(width), static_cast<int>(height)))
      return DDERR_UNSUPPORTED;
    fullScreen_ = true;
    // This size is what CreatePrimary gives the primary and its back buffer.
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    return DD_OK;
  }

  HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** result, void* outer) override {
    if (HRESULT forced = Hook(*state_, "ddraw", "CreateSurface", [&] { return DescribeRequest(desc); }))
      return forced;
    if (desc == nullptr || result == nullptr || outer != nullptr || desc->dwSize != kSurfaceDescSize)
      return DDERR_INVALIDPARAMS;
    *result = nullptr;
    // Without DDSD_CAPS the caps are taken as none, so the request is for an off-screen surface.
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) != 0 ? desc->ddsCaps.dwCaps : 0;
    // A primary is handled before the size checks because it takes the display mode's size, not
    // the request's.
    if ((caps & DDSCAPS_PRIMARYSURFACE) != 0) return CreatePrimary(*desc, result);
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
      return DDERR_INVALIDPARAMS;
    if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > kMaxSurfaceSide ||
        desc->dwHeight > kMaxSurfaceSide)
      return DDERR_INVALIDPARAMS;
    // Computed in 64 bits, and compared before any pixels are allocated.
    if (std::int64_t{desc->dwWidth} * desc->dwHeight > kMaxSurfacePixels) return DDERR_OUTOFMEMORY;
    *result = new SoftwareSurface(state_, SoftwareSurface::Kind::Offscreen,
                                  static_cast<int>(desc->dwWidth), static_cast<int>(desc->dwHeight), nullptr);
    return DD_OK;
  }

  HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) override {
    if (HRESULT forced = Hook(*state_, "ddraw", "GetCaps", [&] {
          return std::string(driverCaps ? "caps" : "null") + "," + (emulationCaps ? "caps" : "null");
        }))
      return forced;
    // Either caps block may be null, not both; each given block must carry the right dwSize and
    // reports no caps except primary gamma when supported.
    if (driverCaps == nullptr && emulationCaps == nullptr) return DDERR_INVALIDPARAMS;
    for (DDCAPS* caps : {driverCaps, emulationCaps}) {
      if (caps == nullptr) continue;
      if (caps->dwSize != kCapsSize) return DDERR_INVALIDPARAMS;
      caps->dwCaps = 0;
      caps->dwCaps2 = state_->gammaSupported ? DDCAPS2_PRIMARYGAMMA : 0;
    }
    return DD_OK;
  }

 private:
  // Only the fields the request's flags mark as set are shown.
  static std::string DescribeRequest(const DDSURFACEDESC* desc) {
    if (desc == nullptr) return "null";
    std::string text = "size=" + std::to_string(desc->dwSize) + ",flags=" + std::to_string(desc->dwFlags);
    if ((desc->dwFlags & DDSD_BACKBUFFERCOUNT) != 0) text += ",backbuffers=" + std::to_string(desc->dwBackBufferCount);
    if ((desc->dwFlags & DDSD_WIDTH) != 0) text += ",width=" + std::to_string(desc->dwWidth);
    if ((desc->dwFlags & DDSD_HEIGHT) != 0) text += ",height=" + std::to_string(desc->dwHeight);
    return text + ",caps=" + Hex(desc->ddsCaps.dwCaps);
  }

  HRESULT CreatePrimary(const DDSURFACEDESC& desc, IDirectDrawSurface** result) {
    if (!fullScreen_ || window_ == nullptr) return DDERR_NOEXCLUSIVEMODE;
    // A chain needs both FLIP and COMPLEX; exactly one back buffer must come with a chain and none
    // without.
    const bool chain = (desc.ddsCaps.dwCaps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) == (DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    const DWORD backBuffers = (desc.dwFlags & DDSD_BACKBUFFERCOUNT) != 0 ? desc.dwBackBufferCount : 0;
    // A count of 1 without COMPLEX, chain caps with a count of 0, or any count above 1 is refused.
    if (backBuffers > 1 || (backBuffers == 1) != chain) return DDERR_INVALIDPARAMS;
    FramePresenter* presenter = &window_->Presenter();
    auto* primary = new SoftwareSurface(state_, SoftwareSurface::Kind::Primary, width_, height_, presenter);
    if (backBuffers == 1) {
      // The back buffer's initial reference is held by the primary and dropped in its destructor.
      primary->AttachBack(new SoftwareSurface(state_, SoftwareSurface::Kind::Back, width_, height_, nullptr));
    }
    *result = primary;
    return DD_OK;
  }

  std::shared_ptr<SoftwareDisplayState> state_;
  HWND window_ = nullptr;
  bool exclusive_ = false;
  bool fullScreen_ = false;
  int width_ = 0;
  int height_ = 0;
  std::atomic<ULONG> references_{1};
};

SoftwareDisplayDriver::SoftwareDisplayDriver() : SoftwareDisplayDriver(Options{}) {}

// The options are copied into the shared state so that surfaces and gamma controls read them
// without the driver.
SoftwareDisplayDriver::SoftwareDisplayDriver(const Options& options)
    : options_(options), state_(std::make_shared<SoftwareDisplayState>()) {
  state_->gammaSupported = options.gammaSupported;
  state_->packDrawnSurfaces = options.packDrawnSurfaces;
}

SoftwareDisplayDriver::~SoftwareDisplayDriver() = default;

// Each call makes a new object over the same state, so surfaces of every DirectDraw object appear
// in LoseSurfaces and PixelBytes.
HRESULT SoftwareDisplayDriver::DirectDrawCreate(const GUID* device, IDirectDraw** result, void* outer) {
  if (HRESULT forced = Hook(*state_, "driver", "DirectDrawCreate", [&] {
        return std::string(device ? "device" + std::to_string(device->data1) : "null");
      }))
    return forced;
  if (result == nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  *result = new SoftwareDirectDraw(state_);
  return DD_OK;
}

HRESULT SoftwareDisplayDriver::DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context,
                                                      DWORD flags) {
  if (HRESULT forced = Hook(*state_, "driver", "DirectDrawEnumerateExA",
                            [&] { return std::to_string(flags); }))
    return forced;
  if (!options_.enumerationAvailable) return E_FAIL;
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  // Devices are named display0, display1, …, with the index as the GUID's data1; a callback
  // returning false stops the enumeration.
  for (int i = 0; i < options_.enumeratedDevices; ++i) {
    GUID device{};
    device.data1 = static_cast<std::uint32_t>(i);
    const std::string name = "display" + std::to_string(i);
    // The first device is the primary display driver, reported without an identity.
    if (!callback(i == 0 ? nullptr : &device, "Software display", name.c_str(), context, nullptr)) break;
  }
  return DD_OK;
}

int SoftwareDisplayDriver::MonitorCount() { return options_.monitors; }

void SoftwareDisplayDriver::AttachRecorder(DisplayCallHook* recorder) {
  state_->recorder.store(recorder, std::memory_order_release);
}

void SoftwareDisplayDriver::LoseSurfaces() {
  std::lock_guard lock(state_->mutex);
  // Lost surfaces fail drawing, locks and flips with DDERR_SURFACELOST until Restore; their memory
  // is only renewed then.
  for (SoftwareSurface* surface : state_->surfaces) surface->MarkLost();
}

int SoftwareDisplayDriver::LiveSurfaces() const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(state_->surfaces.size());
}

std::size_t SoftwareDisplayDriver::PixelBytes() const {
  std::lock_guard lock(state_->mutex);
  std::size_t bytes = 0;
  // Each surface counts its flat or packed size, whichever it holds; the spare pool is counted
  // apart by SpareBytes.
  for (const SoftwareSurface* surface : state_->surfaces) bytes += surface->StoredBytes();
  return bytes;
}

std::size_t SoftwareDisplayDriver::SpareBytes() const { return state_->spare.Bytes(); }

}  // namespace platform
