/*
 * Makes the dialog's standard Windows controls as children of one parent window and answers their
 * colour messages. Every maker goes through Make, which creates the control, sets its font and
 * throws if creation fails. Text controls also record their colour in textColors_, keyed by
 * window, and Colors looks that colour up when the parent handles the control's colour message.
 * SetParent must come before any control is made, since creation and text measuring both use
 * parent_.
 */
#include "platform/win32/dialog/ChildControls.h"

#include <algorithm>
#include <stdexcept>

#include "dialogmodel/TextWrap.h"
#include "platform/win32/WideText.h"
#include "platform/win32/dialog/PixelCanvas.h"

namespace dialog::win32 {
namespace {

// The width that `text` takes in `font`.
int TextWidth(HWND window, const std::wstring& text, HFONT font) {
  // Measures with the window's DC, selecting the font in and putting the previous one back before
  // releasing the DC.
  HDC dc = GetDC(window);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace

ChildControls::ChildControls(std::uint32_t background)
    : background_(ToColorRef(background)), brush_(MakeBrush(background_)) {}

HWND ChildControls::Make(const wchar_t* className, DWORD style, DWORD exStyle, const std::string& text, int x, int y,
                         int width, int height, HFONT font, int id) {
  // The id goes in the menu argument, which is where a child window takes its control identifier.
  HWND control = CreateWindowExW(exStyle, className, platform::win32::Widen(text).c_str(),
                                 WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control == nullptr) {
    throw std::runtime_error("cannot make a control of the settings dialog: " +
                             platform::win32::ErrorText(GetLastError()));
  }
  // FALSE sets the font without an immediate redraw.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

HWND ChildControls::Label(int x, int y, int width, int height, const std::string& text, HFONT font,
                          std::uint32_t color) {
  // The label is never narrower than asked: a box 80 wide for text measuring 95 becomes 95 wide.
  const int needed = TextWidth(parent_, platform::win32::Widen(text), font);
  HWND label = Make(L"STATIC", SS_LEFT | SS_NOPREFIX, 0, text, x, y, std::max(width, needed), height, font, 0);
  textColors_[label] = ToColorRef(color);
  return label;
}

HWND ChildControls::StaticText(int x, int y, int width, int height, const std::string& text, HFONT font,
                               std::uint32_t color, int id) {
  // Broken into lines by the same rule as the other view's, so that runs of blanks written to
  // fill a line out start a new line whatever the font's metrics; the control then only shows
  // lines that fit. A few pixels are kept free for the last glyph's overhang, which the text's
  // measured extent leaves out.
  constexpr int kOverhang = 4;
  std::string lines;
  // WrapText measures each candidate part in the control's font; the lines are joined with CRLF,
  // which the STATIC control shows as line breaks.
  for (const std::string& line : dialog::WrapText(text, width - kOverhang, [&](std::string_view part) {
         return static_cast<double>(TextWidth(parent_, platform::win32::Widen(part), font));
       })) {
    if (!lines.empty()) lines += "\r\n";
    lines += line;
  }
  HWND label = Make(L"STATIC", SS_LEFT | SS_NOPREFIX, 0, lines, x, y, width, height, font, id);
  textColors_[label] = ToColorRef(color);
  return label;
}

HWND ChildControls::Link(int x, int y, int width, int height, const std::string& text, HFONT font, std::uint32_t color,
                         int id) {
  // SS_NOTIFY makes the static control report clicks to the parent; without it the link could not
  // be clicked.
  HWND link = Make(L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, text, x, y, width, height, font, id);
  textColors_[link] = ToColorRef(color);
  return link;
}

HWND ChildControls::GroupBox(int x, int y, int width, int height, const std::string& caption, HFONT font,
                             std::uint32_t color) {
  HWND box = Make(L"BUTTON", BS_GROUPBOX, 0, caption, x, y, width, height, font, 0);
  textColors_[box] = ToColorRef(color);
  return box;
}

HWND ChildControls::CheckBox(int x, int y, int width, int height, const std::string& text, HFONT font,
                             std::uint32_t color, int id) {
  HWND box = Make(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, text, x, y, width, height, font, id);
  textColors_[box] = ToColorRef(color);
  return box;
}

HWND ChildControls::Edit(int x, int y, int width, int height, HFONT font, int id) {
  // WS_EX_CLIENTEDGE gives the sunken border; ES_AUTOHSCROLL lets the text scroll past the right
  // edge instead of stopping there.
  return Make(L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, "", x, y, width, height, font, id);
}

HWND ChildControls::DropDownList(int x, int y, int width, int height, HFONT font, int itemHeight, int id) {
  // The window's height includes the open list's.
  constexpr int kOpenListHeight = 240;
  // CBS_DROPDOWNLIST has no edit field; the extra 240 pixels are the room the list gets when
  // opened.
  HWND list = Make(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, "", x, y, width,
                   height + kOpenListHeight, font, id);
  // The closed list's field: the height asked for less the borders around it.
  RECT closed{};
  GetWindowRect(list, &closed);
  // Item height index -1 addresses the closed field. Example: asked for 24, a 22-tall window with
  // a 16-tall field has 6 of borders, so the field is set to 18 and the closed list becomes 24.
  const int field = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int borders = (closed.bottom - closed.top) - field;
  if (height - borders > 0) SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - borders);
  // Index 0 sets the height of every entry in a list that is not owner-drawn.
  if (itemHeight > 0) SendMessageW(list, CB_SETITEMHEIGHT, 0, itemHeight);
  return list;
}

LRESULT ChildControls::Colors(HDC dc, HWND control) const {
  const auto found = textColors_.find(control);
  // Controls not made here get black text; every control gets the surface colour behind its text
  // and the surface brush for the rest.
  SetTextColor(dc, found != textColors_.end() ? found->second : RGB(0, 0, 0));
  SetBkColor(dc, background_);
  return reinterpret_cast<LRESULT>(brush_.get());
}

void ChildControls::EraseBackground(HDC dc) const {
  RECT client{};
  GetClientRect(parent_, &client);
  // Fills the whole client area with the same brush the controls get, so the surface and the
  // controls' backgrounds match.
  FillRect(dc, &client, brush_.get());
}

}  // namespace dialog::win32
