#pragma once
// A window of a class of our own, driven by a C++ object. The object makes the window and
// outlives it: destroying the object destroys the window, and a window destroyed first (with
// its parent) leaves the object without one.
#include <windows.h>

namespace dialog::win32 {

class ControlWindow {
 public:
  virtual ~ControlWindow();
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  HWND Window() const { return window_; }

 protected:
  ControlWindow() = default;

  // Registers `className` for this process on first use and makes the window; a child when
  // `style` has WS_CHILD, else a top-level window owned by `parent`. Throws
  // std::runtime_error naming the system's reason when it cannot be made.
  void CreateWindowOfClass(const wchar_t* className, DWORD style, DWORD exStyle, const wchar_t* title, int x, int y,
                           int width, int height, HWND parent, int id);

  // The window's messages; by default Windows' own handling.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // For a window that paints itself: answers WM_PAINT and WM_PRINTCLIENT (after erasing the
  // background, which printing does not ask for by itself) with `paint` on the device context;
  // false for any other message.
  template <class Paint>
  bool PaintMessage(UINT message, WPARAM wParam, Paint&& paint) {
    if (message == WM_PAINT) {
      PAINTSTRUCT painting;
      HDC dc = BeginPaint(window_, &painting);
      paint(dc);
      EndPaint(window_, &painting);
      return true;
    }
    if (message == WM_PRINTCLIENT) {
      SendMessageW(window_, WM_ERASEBKGND, wParam, 0);
      paint(reinterpret_cast<HDC>(wParam));
      return true;
    }
    return false;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
};

}  // namespace dialog::win32
