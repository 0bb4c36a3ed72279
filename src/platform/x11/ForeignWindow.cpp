#include "platform/ForeignWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

// X errors for a window that vanished are expected here; they are counted, not fatal.
int g_xErrors = 0;  // only touched while an ErrorTrap is installed on the main thread
int CountError(Display*, XErrorEvent*) {
  ++g_xErrors;
  return 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    g_xErrors = 0;
    previous_ = XSetErrorHandler(CountError);
  }
  ~ErrorTrap() { XSetErrorHandler(previous_); }
  bool Failed() {
    XSync(display_, False);
    return g_xErrors != 0;
  }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

class XForeignWindowDisplay final : public ForeignWindowDisplay {
 public:
  explicit XForeignWindowDisplay(Display* display) : display_(display) {}
  ~XForeignWindowDisplay() override { XCloseDisplay(display_); }

  ForeignWindowState State(std::uint64_t window) override {
    ErrorTrap trap(display_);
    XWindowAttributes attributes{};
    const Status ok = XGetWindowAttributes(display_, static_cast<Window>(window), &attributes);
    if (trap.Failed() || ok == 0) return ForeignWindowState::Gone;
    return attributes.map_state == IsViewable ? ForeignWindowState::Viewable
                                              : ForeignWindowState::NotViewable;
  }

  bool DrawPicture(std::uint64_t window, const DecodedImage& picture, int x, int y) override {
    ErrorTrap trap(display_);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, static_cast<Window>(window), &attributes) == 0 || trap.Failed())
      return false;
    Visual* visual = attributes.visual;
    if (visual == nullptr || attributes.depth < 15 || picture.width <= 0 || picture.height <= 0) return false;
    const int redShift = ShiftOf(visual->red_mask);
    const int greenShift = ShiftOf(visual->green_mask);
    const int blueShift = ShiftOf(visual->blue_mask);
    const int redBits = __builtin_popcountl(visual->red_mask);
    const int greenBits = __builtin_popcountl(visual->green_mask);
    const int blueBits = __builtin_popcountl(visual->blue_mask);
    XImage* image = XCreateImage(display_, visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(picture.width),
                                 static_cast<unsigned>(picture.height), 32, 0);
    if (image == nullptr) return false;
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * picture.height);
    image->data = data.data();
    for (int row = 0; row < picture.height; ++row) {
      for (int column = 0; column < picture.width; ++column) {
        const std::uint32_t rgb = picture.pixels[static_cast<std::size_t>(row) * picture.width + column];
        const unsigned long red = ((rgb >> 16) & 0xFF) >> (8 - redBits);
        const unsigned long green = ((rgb >> 8) & 0xFF) >> (8 - greenBits);
        const unsigned long blue = (rgb & 0xFF) >> (8 - blueBits);
        XPutPixel(image, column, row, (red << redShift) | (green << greenShift) | (blue << blueShift));
      }
    }
    GC gc = XCreateGC(display_, static_cast<Window>(window), 0, nullptr);
    XPutImage(display_, static_cast<Window>(window), gc, image, 0, 0, x, y,
              static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height));
    XFreeGC(display_, gc);
    image->data = nullptr;  // owned by `data`
    XDestroyImage(image);
    XFlush(display_);
    return !trap.Failed();
  }

 private:
  Display* display_;
};

}  // namespace

std::unique_ptr<ForeignWindowDisplay> ForeignWindowDisplay::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::make_unique<XForeignWindowDisplay>(display);
}

}  // namespace platform
