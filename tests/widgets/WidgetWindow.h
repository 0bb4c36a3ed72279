#pragma once
// A shown FLTK window, on the test's own X server, holding one widget under test, with mouse events sent through the
// toolkit's own dispatch (Fl::handle), so the pushed widget keeps the pointer as it does for a
// real drag, and the window's pixels read back after drawing.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ImageDecode.h"
#include "support/PrivateXServer.h"

namespace widget_test {

// A picture of one colour, optionally with its bottom row in another.
inline platform::DecodedImage Solid(int width, int height, std::uint32_t color, std::uint32_t bottomRow) {
  platform::DecodedImage picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width) * height, color);
  for (int x = 0; x < width; ++x) picture.pixels[static_cast<std::size_t>(height - 1) * width + x] = bottomRow;
  return picture;
}

inline platform::DecodedImage Solid(int width, int height, std::uint32_t color) {
  return Solid(width, height, color, color);
}

class WidgetWindow {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 120;
  static constexpr std::uint32_t kBackground = 0x305070;

  WidgetWindow() {
    // Pixels are read back from the window: no other program's window may cover it.
    test_support::ProcessXServer();
    Fl_Group::current(nullptr);
    window_ = std::make_unique<Fl_Double_Window>(kWidth, kHeight, "widget test");
    window_->color(fl_rgb_color(0x30, 0x50, 0x70));
  }
  ~WidgetWindow() {
    window_->hide();
    Fl::flush();
  }

  // Adds the widget; the window does not own it (the test does, and outlives nothing).
  template <typename Widget>
  void Hold(Widget& widget) {
    window_->add(widget);
  }

  void Show() {
    window_->end();
    window_->position(0, 0);
    window_->show();
    // Shown means mapped and drawn: until the server has exposed the window, reading it back
    // gives black. A loaded machine may take a while.
    for (int i = 0; i < 250 && Pixel(0, 0) != kBackground; ++i) Fl::wait(0.02);
  }

  Fl_Window& Window() { return *window_; }

  // A mouse event at window coordinates (x, y) with `button` (1 left, 3 right).
  int Send(int event, int x, int y, int button = 1) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = x + window_->x();
    Fl::e_y_root = y + window_->y();
    Fl::e_keysym = FL_Button + button;
    const int mask = button == 1 ? FL_BUTTON1 : button == 2 ? FL_BUTTON2 : FL_BUTTON3;
    if (event == FL_PUSH) buttons_ |= mask;
    if (event == FL_RELEASE) buttons_ &= ~mask;
    Fl::e_state = buttons_;
    return Fl::handle(event, window_.get());
  }

  // The window's pixels (0x00RRGGBB) after all pending drawing.
  std::vector<std::uint32_t> Pixels() {
    Fl::flush();
    window_->make_current();
    std::unique_ptr<unsigned char[]> rgb(fl_read_image(nullptr, 0, 0, kWidth, kHeight));
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      pixels.push_back(std::uint32_t{rgb[i * 3]} << 16 | std::uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2]);
    }
    return pixels;
  }

  std::uint32_t Pixel(int x, int y) { return Pixels()[static_cast<std::size_t>(y) * kWidth + x]; }

 private:
  std::unique_ptr<Fl_Double_Window> window_;
  int buttons_ = 0;
};

}  // namespace widget_test
