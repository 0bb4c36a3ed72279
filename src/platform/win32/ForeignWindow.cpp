// Windows that another program owns, by their handle in decimal: the preview pane that the
// display control panel gives with /p.
#include "platform/ForeignWindow.h"

#include <windows.h>

namespace platform {
namespace {

// The number is the window handle's value widened to 64 bits; it is narrowed back through
// uintptr_t.
HWND WindowOf(std::uint64_t window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }

class DesktopWindows final : public ForeignWindowDisplay {
 public:
  ForeignWindowState State(std::uint64_t window) override {
    const HWND handle = WindowOf(window);
    // A null handle, or one that no longer names a window, is Gone. Otherwise the window's
    // visibility decides between Viewable and NotViewable.
    if (handle == nullptr || !IsWindow(handle)) return ForeignWindowState::Gone;
    return IsWindowVisible(handle) ? ForeignWindowState::Viewable : ForeignWindowState::NotViewable;
  }

  bool DrawPicture(std::uint64_t window, const DecodedImage& picture, int x, int y) override {
    const HWND handle = WindowOf(window);
    if (!IsWindow(handle)) return false;
    // An empty picture has nothing to draw and counts as success.
    if (picture.width <= 0 || picture.height <= 0) return true;
    HDC dc = GetDC(handle);
    if (dc == nullptr) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // top row first, as the picture holds them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Copies every row of the picture's 32-bit pixels at once to (x, y) in the window. The call
    // returns the number of rows set, so zero means nothing was drawn.
    const int rows = SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(picture.width), static_cast<DWORD>(picture.height),
                                       0, 0, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &info,
                                       DIB_RGB_COLORS);
    // Completes the drawing before the DC is released.
    GdiFlush();
    ReleaseDC(handle, dc);
    return rows > 0;
  }
};

}  // namespace

std::unique_ptr<ForeignWindowDisplay> ForeignWindowDisplay::Open() { return std::make_unique<DesktopWindows>(); }

}  // namespace platform
