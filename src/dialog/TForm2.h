#pragma once
// The settings dialog: a window of its own with the caption "Screensaver Configuration".
#include <memory>

class Fl_Double_Window;

class TForm2 {
 public:
  TForm2();
  ~TForm2();
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  void Show();
  // Runs until the dialog is closed.
  void RunModal();

 private:
  std::unique_ptr<Fl_Double_Window> window_;
};
