#include "dialog/DialogFonts.h"

#include <FL/Fl.H>

namespace dialog {

DialogFonts RegisterDialogFonts() {
  // The toolkit's font names: a leading blank means the regular face, "B" the bold one.
  const DialogFonts fonts{FL_FREE_FONT, static_cast<Fl_Font>(FL_FREE_FONT + 1),
                          static_cast<Fl_Font>(FL_FREE_FONT + 2)};
  Fl::set_font(fonts.verdana, " DejaVu Sans");
  Fl::set_font(fonts.verdanaBold, "BDejaVu Sans");
  Fl::set_font(fonts.msSansSerif, " Liberation Sans");
  return fonts;
}

}  // namespace dialog
