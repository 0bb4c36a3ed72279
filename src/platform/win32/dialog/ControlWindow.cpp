/*
 * Gives a C++ object a window of its own. CreateWindowOfClass registers the class on first use,
 * with Procedure as its window procedure, and creates the window with the object as its creation
 * parameter. Procedure binds window and object on WM_NCCREATE. From then on it hands each message
 * to the object's OnMessage, which subclasses override and which ends in DefWindowProcW.
 */
#include "platform/win32/dialog/ControlWindow.h"

#include <stdexcept>

#include "platform/win32/WideText.h"

namespace dialog::win32 {

ControlWindow::~ControlWindow() {
  // Runs only while the window still exists, since window_ is null after WM_NCDESTROY.
  if (window_ != nullptr) DestroyWindow(window_);
}

void ControlWindow::CreateWindowOfClass(const wchar_t* className, DWORD style, DWORD exStyle, const wchar_t* title,
                                        int x, int y, int width, int height, HWND parent, int id) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  // Each class name is registered once in this module; later windows with the same name reuse it.
  if (!GetClassInfoExW(instance, className, &windowClass)) {
    windowClass = WNDCLASSEXW{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ControlWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    if (RegisterClassExW(&windowClass) == 0) {
      throw std::runtime_error("cannot register a window class: " + platform::win32::ErrorText(GetLastError()));
    }
  }
  // Only child windows take an identifier in the menu argument.
  const HMENU menu = (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  // The object is known to the window from its first message on (WM_NCCREATE).
  if (CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu, instance, this) == nullptr) {
    throw std::runtime_error("cannot make a window: " + platform::win32::ErrorText(GetLastError()));
  }
}

LRESULT ControlWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK ControlWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ControlWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    // The object pointer lives in the window's user data for every later message.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE have no object yet and get the default handling.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = self->OnMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Unlinked after WM_NCDESTROY, the window's last message, so nothing reaches the object
    // afterwards and the destructor does not destroy the window a second time.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
  }
  return result;
}

}  // namespace dialog::win32
