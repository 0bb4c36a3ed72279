/*
 * Builds each of the dialog's seven fonts once, when the object is made, through MakeFont; each
 * goes back to GDI with the object.
 */
#include "platform/win32/dialog/DialogFonts.h"

namespace dialog::win32 {

DialogFonts::DialogFonts()
    : verdana(MakeFont(L"Verdana", 13)),
      verdanaBold(MakeFont(L"Verdana", 13, true)),
      verdanaSmall(MakeFont(L"Verdana", 11)),
      verdanaLink(MakeFont(L"Verdana", 11, false, true)),
      verdanaTitle(MakeFont(L"Verdana", 16, true)),
      msSansSerif(MakeFont(L"MS Sans Serif", 11)),
      msSansSerifBold(MakeFont(L"MS Sans Serif", 11, true)) {}

}  // namespace dialog::win32
