#include "platform/win32/dialog/DialogPage.h"

namespace dialog::win32 {

DialogPage::DialogPage(HWND dialog, const RECT& area, std::uint32_t background)
    : dialog_(dialog), controls_(background) {
  CreateWindowOfClass(L"LagooniaTabPage", WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, L"",
                      area.left, area.top, area.right - area.left, area.bottom - area.top, dialog, 0);
  // Without WS_CLIPCHILDREN: a group box paints only its frame and caption, and its inside is
  // the page's.
  controls_.SetParent(Window());
  // Above the tab control, which would otherwise paint over the page.
  SetWindowPos(Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT DialogPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return controls_.Colors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND:
      controls_.EraseBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_COMMAND:
    case WM_NOTIFY:
      return SendMessageW(dialog_, message, wParam, lParam);
    default:
      return ControlWindow::OnMessage(message, wParam, lParam);
  }
}

}  // namespace dialog::win32
