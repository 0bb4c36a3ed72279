#include "dialog/WeatherTab.h"

namespace dialog {

WeatherTab::WeatherTab(Fl_Group& sheet, int /*originX*/, int /*originY*/, const DialogFonts& /*fonts*/,
                       TForm2& form)
    : TabSheet2(sheet), form_(form) {}

}  // namespace dialog
