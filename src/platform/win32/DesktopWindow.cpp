/*
 * Creates and drives one Win32 top-level window. Its procedure turns close, activation and
 * session-end messages into records on a MessageQueue, and it shows a 32-bit top-down DIB section
 * kept at the client area's size. PrepareCanvas makes that canvas, the caller fills its pixels,
 * and ShowCanvas or WM_PAINT copies it to the screen. RequestFrame lets any thread ask the main
 * thread for a frame, with at most one message posted until FrameRequestTaken clears the flag.
 * Free functions cover the screen's gamma ramp, the cursor count, message boxes and a 1 ms timer
 * resolution.
 */
#include "platform/win32/DesktopWindow.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>

#include "platform/win32/MessageQueue.h"

namespace platform::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"LagooniaWindow";
// The framed style is an ordinary overlapped window with caption, border and sizing. The
// borderless style is a bare popup, used when covering the monitor.
constexpr DWORD kFramedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kBorderlessStyle = WS_POPUP;

// Finds the DesktopWindow through the window's user data. It is stored on WM_NCCREATE from the
// creation parameter, which happens before CreateWindowExW returns. Messages that arrive before
// then, or after the destructor clears the user data, get default handling.
LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<DesktopWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(handle, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      // Closing is only recorded, and returning 0 keeps DefWindowProc from destroying the window,
      // so the window stays until its owner destroys it.
      window->Queue().Record({MessageQueue::Recorded::Close, window});
      return 0;
    case WM_ACTIVATEAPP:
      // A nonzero wParam means the application is being activated. The record names no window
      // because it concerns the whole application.
      window->Queue().Record({wParam ? MessageQueue::Recorded::Activated : MessageQueue::Recorded::Deactivated, nullptr});
      return 0;
    case WM_ENDSESSION:
      // Only a session that is really ending (wParam nonzero) asks to quit.
      if (wParam) window->Queue().Record({MessageQueue::Recorded::QuitRequested, nullptr});
      return 0;
    case WM_SETCURSOR:
      // Hides the pointer only over the client area. Over the frame, DefWindowProc still sets the
      // usual sizing cursors.
      if (LOWORD(lParam) == HTCLIENT && window->CursorHidden()) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // the canvas covers the whole client area
    case WM_PAINT:
      window->Paint();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

void RegisterWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // With CS_HREDRAW and CS_VREDRAW, any change of width or height repaints the whole window.
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);  // fails harmlessly once it is registered
}

HWND Window(void* handle) { return static_cast<HWND>(handle); }

}  // namespace

DesktopWindow::DesktopWindow(MessageQueue& queue, DesktopWindowInput& input) : queue_(queue), input_(input) {
  RegisterWindowClass();
  // The window procedure finds this object through the window's user data.
  window_ = CreateWindowExW(0, kWindowClass, L"", kFramedStyle, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
  // The window is registered with the queue only if it was created. The destructor unregisters it
  // before destroying it.
  if (window_ != nullptr) queue_.Register(window_, this);
}

DesktopWindow::~DesktopWindow() {
  ReleaseCanvas();
  if (window_ == nullptr) return;
  queue_.Unregister(window_, this);
  // The user data is cleared before DestroyWindow, so the messages sent while the window is
  // destroyed no longer reach this object.
  SetWindowLongPtrW(Window(window_), GWLP_USERDATA, 0);
  DestroyWindow(Window(window_));
}

void DesktopWindow::SetCaption(const std::wstring& caption) {
  if (window_ != nullptr) SetWindowTextW(Window(window_), caption.c_str());
}

void DesktopWindow::SetVisible(bool visible) {
  if (window_ == nullptr) return;
  ShowWindow(Window(window_), visible ? SW_SHOW : SW_HIDE);
  if (visible) SetForegroundWindow(Window(window_));
}

void DesktopWindow::SetClientSize(int width, int height) {
  if (window_ == nullptr || width <= 0 || height <= 0) return;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(Window(window_), GWL_STYLE));
  RECT frame{0, 0, width, height};
  // AdjustWindowRect grows the wanted client rectangle by the frame of the current style, giving
  // the outer size that SetWindowPos takes.
  AdjustWindowRect(&frame, style, FALSE);
  SetWindowPos(Window(window_), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DesktopWindow::SetBorderless(bool borderless) {
  if (window_ == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrW(Window(window_), GWL_STYLE);
  // WS_VISIBLE is carried over so that swapping the style does not hide a shown window.
  // SWP_FRAMECHANGED makes the system recompute the frame for the new style.
  const LONG_PTR visible = style & WS_VISIBLE;
  SetWindowLongPtrW(Window(window_), GWL_STYLE, (borderless ? kBorderlessStyle : kFramedStyle) | visible);
  SetWindowPos(Window(window_), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void DesktopWindow::CoverPrimaryMonitor() {
  if (window_ == nullptr) return;
  // The style is replaced whole, so WS_VISIBLE is set explicitly. The size comes from the primary
  // monitor's metrics, placed at 0,0.
  SetWindowLongPtrW(Window(window_), GWL_STYLE, kBorderlessStyle | WS_VISIBLE);
  SetWindowLongPtrW(Window(window_), GWL_EXSTYLE, WS_EX_TOPMOST);
  SetWindowPos(Window(window_), HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
               SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  SetForegroundWindow(Window(window_));
  SetFocus(Window(window_));
}

void DesktopWindow::ShowWindowed(int width, int height) {
  if (window_ == nullptr) return;
  SetWindowLongPtrW(Window(window_), GWL_STYLE, kFramedStyle);
  RECT frame{0, 0, width, height};
  AdjustWindowRect(&frame, kFramedStyle, FALSE);
  const int outerWidth = frame.right - frame.left;
  const int outerHeight = frame.bottom - frame.top;
  // Centred on the primary monitor: a 1920-wide screen and an 800-wide outer window give x = 560.
  SetWindowPos(Window(window_), HWND_NOTOPMOST, (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2, outerWidth, outerHeight,
               SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  SetForegroundWindow(Window(window_));
  SetFocus(Window(window_));
}

void DesktopWindow::LeaveScreen() {
  if (window_ == nullptr) return;
  // Clears every extended style, WS_EX_TOPMOST included.
  SetWindowLongPtrW(Window(window_), GWL_EXSTYLE, 0);
  SetWindowPos(Window(window_), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void DesktopWindow::RequestFrame() {
  if (window_ == nullptr) return;
  // One request in the queue at a time: a slow main thread shows the newest frame, never a backlog.
  if (InterlockedExchange(&frameRequested_, 1) == 0) {
    PostMessageW(Window(window_), MessageQueue::FrameMessage(), 0, 0);
  }
}

// Called when the posted message is taken; until then, every RequestFrame is absorbed without
// posting.
void DesktopWindow::FrameRequestTaken() { InterlockedExchange(&frameRequested_, 0); }

bool DesktopWindow::PrepareCanvas(int& width, int& height) {
  if (window_ == nullptr) return false;
  RECT client{};
  GetClientRect(Window(window_), &client);
  width = client.right - client.left;
  height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return false;
  // A canvas of the same size is kept, and so are its pixels.
  if (canvasPixels_ != nullptr && width == canvasWidth_ && height == canvasHeight_) return true;
  ReleaseCanvas();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as frames are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // A memory DC tied to no screen. The bitmap is selected into it so that BitBlt can read from it.
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = dc != nullptr ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  // The old canvas is already released at this point, so on failure the window has no canvas at
  // all.
  if (bitmap == nullptr || bits == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    return false;
  }
  canvasDc_ = dc;
  canvasBitmap_ = bitmap;
  // The DC's original bitmap is kept so that it can be selected back before deletion.
  canvasPrevious_ = SelectObject(dc, bitmap);
  canvasPixels_ = static_cast<std::uint8_t*>(bits);
  canvasWidth_ = width;
  canvasHeight_ = height;
  ClearCanvas();
  return true;
}

void DesktopWindow::ClearCanvas() {
  if (canvasPixels_ != nullptr) {
    // GdiFlush completes any GDI drawing still pending on the bitmap before its memory is written
    // directly.
    GdiFlush();
    // Four bytes per pixel with no row padding, since 32-bit rows are always DWORD-aligned; an
    // 800×600 canvas clears 1,920,000 bytes.
    std::memset(canvasPixels_, 0, static_cast<std::size_t>(canvasWidth_) * canvasHeight_ * 4);
  }
}

void DesktopWindow::ShowCanvas(int x, int y, int width, int height) {
  if (canvasDc_ == nullptr || window_ == nullptr) return;
  HDC dc = GetDC(Window(window_));
  if (dc == nullptr) return;
  // Source and destination use the same coordinates because the canvas maps one-to-one onto the
  // client area.
  BitBlt(dc, x, y, width, height, static_cast<HDC>(canvasDc_), x, y, SRCCOPY);
  ReleaseDC(Window(window_), dc);
}

void DesktopWindow::Paint() {
  PAINTSTRUCT paint{};
  // BeginPaint validates the update region. EndPaint pairs with it whether or not a DC came back.
  HDC dc = BeginPaint(Window(window_), &paint);
  if (dc != nullptr) {
    const RECT& area = paint.rcPaint;
    if (canvasDc_ != nullptr) {
      BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, static_cast<HDC>(canvasDc_),
             area.left, area.top, SRCCOPY);
    } else {
      // Before any canvas exists, the damaged area is painted black.
      FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
  EndPaint(Window(window_), &paint);
}

void DesktopWindow::ReleaseCanvas() {
  if (canvasDc_ != nullptr) {
    // The original bitmap goes back into the DC first, because a bitmap still selected into a DC
    // cannot be deleted.
    SelectObject(static_cast<HDC>(canvasDc_), static_cast<HGDIOBJ>(canvasPrevious_));
    DeleteObject(static_cast<HGDIOBJ>(canvasBitmap_));
    DeleteDC(static_cast<HDC>(canvasDc_));
  }
  // The fields are reset even when there was no canvas, so ReleaseCanvas can run any number of
  // times.
  canvasDc_ = nullptr;
  canvasBitmap_ = nullptr;
  canvasPrevious_ = nullptr;
  canvasPixels_ = nullptr;
  canvasWidth_ = 0;
  canvasHeight_ = 0;
}

bool ReadDisplayGamma(std::uint16_t* ramp) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  const bool read = GetDeviceGammaRamp(screen, ramp) != FALSE;
  ReleaseDC(nullptr, screen);
  return read;
}

bool WriteDisplayGamma(const std::uint16_t* ramp) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  const bool written = SetDeviceGammaRamp(screen, const_cast<std::uint16_t*>(ramp)) != FALSE;
  ReleaseDC(nullptr, screen);
  return written;
}

// ShowCursor moves a per-thread display counter by one. The cursor shows while that counter is
// zero or above.
int ChangeCursorCount(bool show) { return ShowCursor(show ? TRUE : FALSE); }

void ShowDesktopMessageBox(const std::wstring& caption, const std::wstring& text) {
  // With no owner window, MB_TOPMOST and MB_SETFOREGROUND bring the box in front, even over a
  // window covering the screen.
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
}

// Requests 1 ms system timer ticks. Only a request that succeeded is undone by the matching
// timeEndPeriod.
FineTimerResolution::FineTimerResolution() : set_(timeBeginPeriod(1) == TIMERR_NOERROR) {}

FineTimerResolution::~FineTimerResolution() {
  if (set_) timeEndPeriod(1);
}

}  // namespace platform::win32
