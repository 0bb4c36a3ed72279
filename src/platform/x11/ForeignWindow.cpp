/*
 * Gives a window that another program owns, named by its X11 id, two uses: State tells whether it
 * is viewable, not viewable or gone, and DrawPicture paints a decoded picture into it at a given
 * place. Open returns null when no X display can be opened; otherwise every call goes through the
 * one owned connection.
 */
#include "platform/ForeignWindow.h"

#include <X11/Xutil.h>

#include <vector>

#include "platform/x11/XConnection.h"
#include "platform/x11/XPixelFormat.h"

namespace platform {
namespace {

class XForeignWindowDisplay final : public ForeignWindowDisplay {
 public:
  explicit XForeignWindowDisplay(std::unique_ptr<XConnection> x) : x_(std::move(x)) {}

  ForeignWindowState State(std::uint64_t window) override {
    XWindowAttributes attributes{};
    // A query that fails through Checked, as for a destroyed window, means Gone rather than an
    // error.
    if (!x_->Checked([&] { return XGetWindowAttributes(x_->Raw(), static_cast<Window>(window), &attributes) != 0; }))
      return ForeignWindowState::Gone;
    return attributes.map_state == IsViewable ? ForeignWindowState::Viewable : ForeignWindowState::NotViewable;
  }

  bool DrawPicture(std::uint64_t window, const DecodedImage& picture, int x, int y) override {
    Display* display = x_->Raw();
    const auto drawable = static_cast<Window>(window);
    XWindowAttributes attributes{};
    if (!x_->Checked([&] { return XGetWindowAttributes(display, drawable, &attributes) != 0; })) return false;
    Visual* visual = attributes.visual;
    // A depth below 15 is turned away, and so is an empty picture, before any image is made.
    if (visual == nullptr || attributes.depth < 15 || picture.width <= 0 || picture.height <= 0) return false;
    // Passing 0 bytes per line lets Xlib work out the row length, which sizes the buffer below:
    // 100 pixels at 32 bits per pixel give 400 bytes a row.
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), 32, 0);
    if (image == nullptr) return false;
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * picture.height);
    image->data = data.data();
    const XPixelFormat format(*visual, *image);
    for (int row = 0; row < picture.height; ++row) {
      for (int column = 0; column < picture.width; ++column) {
        // Pixels are read row by row, each row picture.width long, and converted to the window's
        // visual one at a time.
        XPutPixel(image, column, row,
                  format.Value(picture.pixels[static_cast<std::size_t>(row) * picture.width + column]));
      }
    }
    // The graphics context is made and freed inside Checked, so an X error from the put makes the
    // draw report false.
    const bool shown = x_->Checked([&] {
      GC gc = XCreateGC(display, drawable, 0, nullptr);
      XPutImage(display, drawable, gc, image, 0, 0, x, y, static_cast<unsigned>(picture.width),
                static_cast<unsigned>(picture.height));
      XFreeGC(display, gc);
      return true;
    });
    image->data = nullptr;  // owned by `data`
    XDestroyImage(image);
    return shown;
  }

 private:
  std::unique_ptr<XConnection> x_;
};

}  // namespace

std::unique_ptr<ForeignWindowDisplay> ForeignWindowDisplay::Open() {
  auto x = XConnection::Open();
  if (!x) return nullptr;
  return std::make_unique<XForeignWindowDisplay>(std::move(x));
}

}  // namespace platform
