#pragma once
// The dialog's fonts, as its form was designed: Verdana (the form's own, 13 px, and the smaller
// and larger ones of some labels) and MS Sans Serif 11 px for the notes and the country list.
#include "platform/win32/dialog/GdiObjects.h"

namespace dialog::win32 {

struct DialogFonts {
  DialogFonts();

  Font verdana;          // 13 px: labels, check boxes, edits, lists, tabs
  Font verdanaBold;      // 13 px bold: the tabs' headings
  Font verdanaSmall;     // 11 px: "Max"
  Font verdanaLink;      // 11 px underlined: "More screensavers"
  Font verdanaTitle;     // 16 px bold: the product's name
  Font msSansSerif;      // 11 px
  Font msSansSerifBold;  // 11 px bold: the current feed's title
};

}  // namespace dialog::win32
