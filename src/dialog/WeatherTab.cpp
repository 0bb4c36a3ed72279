/*
 * Builds the Weather tab's labels, note and three drop-down lists into the open sheet group, and
 * WidgetOwner keeps every widget. ChoiceItems wraps each list's entries. Each list's callback is
 * Picked, which runs the matching handler through the model's Guarded. The handlers only forward
 * to WeatherTabModel, which fills the lists back through SetEntries.
 */
#include "dialog/WeatherTab.h"

#include "dialog/DialogLabels.h"
#include "dialog/DialogStyle.h"
#include "dialog/DropDownList.h"
#include "dialog/TForm2.h"
#include "dialogmodel/DialogTexts.h"
#include "dialogmodel/WeatherTabModel.h"

namespace dialog {
namespace {

Fl_Choice& MakeList(WidgetOwner& owner, int x, int y, Fl_Font font, int size) {
  // Made through the owner, so the tab's WidgetOwner deletes it. Every list is 345 by 19 pixels
  // whatever its font.
  Fl_Choice& list = owner.Make<DropDownList>(x, y, 345, 19);
  list.textfont(font);
  list.textsize(size);
  list.color(FL_WHITE);
  return list;
}

}  // namespace

// FLTK needs a plain function, so the handler is a template argument and the tab comes back
// through the user data. Exceptions from the handler end in Guarded's message box rather than
// passing through FLTK.
template <void (WeatherTab::*Handler)()>
void WeatherTab::Picked(Fl_Widget* /*list*/, void* tab) {
  auto& self = *static_cast<WeatherTab*>(tab);
  self.form_.Model().Guarded([&self] { (self.*Handler)(); });
}

WeatherTab::WeatherTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form)
    : TabSheet2(sheet),
      form_(form),
      // The country list has a small font of its own; the others take the form's.
      countries_(MakeList(owner_, originX + 71, originY + 85, fonts.msSansSerif, kSmallFontSize)),
      places_(MakeList(owner_, originX + 71, originY + 140, fonts.verdana, kFormFontSize)),
      units_(MakeList(owner_, originX + 71, originY + 196, fonts.verdana, kFormFontSize)) {
  const int x = originX;
  const int y = originY;
  // These point at the lists built in the member initialisers above. owner_ is declared before the
  // ChoiceItems, so it exists when they use it.
  ComboBox1Country = &countries_.List();
  ComboBox1City = &places_.List();
  ComboBox1Units = &units_.List();
  Label13 = &MakeLabel(owner_, x + 143, y + 34, 199, 16, "Setup weather information:", fonts.verdanaBold,
                       kFormFontSize, TextColor());
  Label14 = &MakeLabel(owner_, x + 71, y + 66, 118, 16, "Select a Country:", fonts.verdana, kFormFontSize,
                       TextColor());
  Label15 = &MakeLabel(owner_, x + 71, y + 121, 92, 16, "Select a City:", fonts.verdana, kFormFontSize,
                       TextColor());
  Label16 = &MakeLabel(owner_, x + 71, y + 177, 39, 16, "Units:", fonts.verdana, kFormFontSize, TextColor());
  StaticText1 = &owner_.Make<TStaticText>(x + 73, y + 245, 347, 51, kWeatherNoteText);
  StaticText1->labelfont(fonts.msSansSerif);
  StaticText1->labelsize(kSmallFontSize);
  StaticText1->labelcolor(TextColor());

  // Only the unit list gets fixed entries: Fahrenheit at position 0 and Celsius at 1. The country
  // and place lists stay empty until the model fills them.
  SetEntries(DialogList::Units, {WeatherTabModel::kFahrenheit, WeatherTabModel::kCelsius});
  ComboBox1Country->callback(&WeatherTab::Picked<&WeatherTab::ComboBox1CountryChange>, this);
  ComboBox1City->callback(&WeatherTab::Picked<&WeatherTab::ComboBox1CityChange>, this);
  ComboBox1Units->callback(&WeatherTab::Picked<&WeatherTab::ComboBox1UnitsChange>, this);
}

void WeatherTab::TabSheet2Show() { form_.Model().Weather().TabSheet2Show(); }
void WeatherTab::ComboBox1CountryChange() { form_.Model().Weather().ComboBox1CountryChange(); }
void WeatherTab::ComboBox1CityChange() { form_.Model().Weather().ComboBox1CityChange(); }
void WeatherTab::ComboBox1UnitsChange() { form_.Model().Weather().ComboBox1UnitsChange(); }

void WeatherTab::SetEntries(DialogList list, const std::vector<std::string>& entries) {
  // Any list other than Country or City goes to the unit list, Category and TitleNews included.
  ChoiceItems& items = list == DialogList::Country ? countries_ : list == DialogList::City ? places_ : units_;
  // Clearing first leaves exactly the given entries in their order; an empty vector leaves the
  // list empty.
  items.Clear();
  for (const std::string& entry : entries) items.Add(entry);
  items.Publish();
}

}  // namespace dialog
