#include "platform/win32/dialog/GdiObjects.h"

namespace dialog::win32 {

Font MakeFont(const wchar_t* face, int pixels, bool bold, bool underline) {
  // A negative height asks for the character height rather than the cell's.
  return Font(CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? TRUE : FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, face));
}

Brush MakeBrush(COLORREF color) { return Brush(CreateSolidBrush(color)); }

}  // namespace dialog::win32
