#include "dialog/RssNewsTab.h"

namespace dialog {

RssNewsTab::RssNewsTab(Fl_Group& sheet, int /*originX*/, int /*originY*/, const DialogFonts& /*fonts*/,
                       TForm2& form)
    : TabSheet3(sheet), form_(form) {}

}  // namespace dialog
