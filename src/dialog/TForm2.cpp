#include "dialog/TForm2.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

namespace {
constexpr int kClientWidth = 539;
constexpr int kClientHeight = 576;
}  // namespace

TForm2::TForm2() : window_(std::make_unique<Fl_Double_Window>(kClientWidth, kClientHeight)) {
  window_->label("Screensaver Configuration");
  window_->color(fl_rgb_color(107, 112, 133));
  window_->end();
}

TForm2::~TForm2() = default;

void TForm2::Show() {
  // Centred on the screen, with a fixed size.
  window_->position((Fl::w() - kClientWidth) / 2, (Fl::h() - kClientHeight) / 2);
  window_->size_range(kClientWidth, kClientHeight, kClientWidth, kClientHeight);
  window_->show();
}

void TForm2::RunModal() {
  while (window_->shown()) Fl::wait();
}
