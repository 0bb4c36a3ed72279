#include "dialog/WeatherTab.h"

#include "dialog/DialogLabels.h"
#include "dialog/DialogStyle.h"
#include "dialog/DropDownList.h"
#include "dialog/TForm2.h"

namespace dialog {
namespace {

constexpr int kCelsius = 1;

Fl_Choice& MakeList(WidgetOwner& owner, int x, int y, Fl_Font font, int size) {
  Fl_Choice& list = owner.Make<DropDownList>(x, y, 345, 19);
  list.textfont(font);
  list.textsize(size);
  list.color(FL_WHITE);
  return list;
}

}  // namespace

template <void (WeatherTab::*Handler)()>
void WeatherTab::Picked(Fl_Widget* /*list*/, void* tab) {
  auto& self = *static_cast<WeatherTab*>(tab);
  self.form_.Guarded([&self] { (self.*Handler)(); });
}

WeatherTab::WeatherTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form)
    : TabSheet2(sheet),
      form_(form),
      tables_(LocationTables::Embedded()),
      // The country list has a small font of its own; the others take the form's.
      countries_(MakeList(owner_, originX + 71, originY + 85, fonts.msSansSerif, kSmallFontSize)),
      places_(MakeList(owner_, originX + 71, originY + 140, fonts.verdana, kFormFontSize)),
      units_(MakeList(owner_, originX + 71, originY + 196, fonts.verdana, kFormFontSize)) {
  const int x = originX;
  const int y = originY;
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

  units_.Add("Fahrenheit degrees");
  units_.Add("Celsius degrees");
  units_.Publish();
  ComboBox1Country->callback(&WeatherTab::Picked<&WeatherTab::ComboBox1CountryChange>, this);
  ComboBox1City->callback(&WeatherTab::Picked<&WeatherTab::ComboBox1CityChange>, this);
  ComboBox1Units->callback(&WeatherTab::Picked<&WeatherTab::ComboBox1UnitsChange>, this);
}

void WeatherTab::TabSheet2Show() {
  const std::string& code = form_.WeatherCode;
  countries_.Clear();
  for (std::size_t row = 0; row < tables_.CountryCount(); ++row) countries_.Add(tables_.CountryName(row));
  countries_.Publish();

  int country = -1;
  for (std::size_t row = 0; row < tables_.PlaceCount(); ++row) {
    const PlaceRecord place = tables_.Place(row);
    if (place.code == code) {
      // A row naming a country the table does not have selects nothing.
      if (place.country >= 0 && static_cast<std::size_t>(place.country) < countries_.Count()) {
        country = place.country;
      }
      break;
    }
  }
  ComboBox1Country->value(country);

  FillPlaces(country);
  // Among places sharing the code the last one in table order wins.
  int place = -1;
  for (std::size_t i = 0; i < ListBox1Code.size(); ++i) {
    if (ListBox1Code[i] == code) place = static_cast<int>(i);
  }
  ComboBox1City->value(place);

  ComboBox1Units->value(form_.TDegree == "c" ? kCelsius : 0);
}

void WeatherTab::ComboBox1CountryChange() {
  FillPlaces(ComboBox1Country->value());
  if (ListBox1Code.empty()) return;
  ComboBox1City->value(0);
  form_.WeatherCode = ListBox1Code.front();
}

void WeatherTab::ComboBox1CityChange() {
  const int position = ComboBox1City->value();
  if (position < 0 || static_cast<std::size_t>(position) >= ListBox1Code.size()) return;
  form_.WeatherCode = ListBox1Code[static_cast<std::size_t>(position)];
}

void WeatherTab::ComboBox1UnitsChange() { form_.TDegree.assign(1, ComboBox1Units->value() == kCelsius ? 'c' : 'f'); }

void WeatherTab::FillPlaces(int country) {
  places_.Clear();
  ListBox1Code.clear();
  if (country >= 0) {
    for (std::size_t row = 0; row < tables_.PlaceCount(); ++row) {
      const PlaceRecord place = tables_.Place(row);
      if (place.country != country) continue;
      places_.Add(place.name);
      ListBox1Code.emplace_back(place.code);
    }
  }
  places_.Publish();
}

}  // namespace dialog
