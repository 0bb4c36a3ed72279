#pragma once
// The standard controls on one surface of the dialog (the form or a tab page), made at absolute
// positions in that surface's client area, each with its font and, for texts, its colour on the
// surface's background colour.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/win32/dialog/GdiObjects.h"

namespace dialog::win32 {

class ChildControls {
 public:
  // `background` is 0x00RRGGBB.
  explicit ChildControls(std::uint32_t background);
  void SetParent(HWND parent) { parent_ = parent; }

  // A label of one line; it grows to the right when its text needs more room, as labels that
  // size themselves do.
  HWND Label(int x, int y, int width, int height, const std::string& text, HFONT font, std::uint32_t color);
  // A text that wraps within its box and never grows.
  HWND StaticText(int x, int y, int width, int height, const std::string& text, HFONT font, std::uint32_t color,
                  int id = 0);
  // A label that is clicked like a link (reported as STN_CLICKED).
  HWND Link(int x, int y, int width, int height, const std::string& text, HFONT font, std::uint32_t color, int id);
  HWND GroupBox(int x, int y, int width, int height, const std::string& caption, HFONT font, std::uint32_t color);
  HWND CheckBox(int x, int y, int width, int height, const std::string& text, HFONT font, std::uint32_t color, int id);
  HWND Edit(int x, int y, int width, int height, HFONT font, int id);
  // A drop-down list without an edit field, `height` tall while closed; `itemHeight` is the
  // height of the entries of its open list (0: the font's).
  HWND DropDownList(int x, int y, int width, int height, HFONT font, int itemHeight, int id);

  // The answer to WM_CTLCOLORSTATIC (and WM_CTLCOLORBTN) for one of the controls.
  LRESULT Colors(HDC dc, HWND control) const;
  // WM_ERASEBKGND of the surface.
  void EraseBackground(HDC dc) const;
  HBRUSH BackgroundBrush() const { return brush_.get(); }

 private:
  HWND Make(const wchar_t* className, DWORD style, DWORD exStyle, const std::string& text, int x, int y, int width,
            int height, HFONT font, int id);

  HWND parent_ = nullptr;
  COLORREF background_;
  Brush brush_;
  std::map<HWND, COLORREF> textColors_;
};

}  // namespace dialog::win32
