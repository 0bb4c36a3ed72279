#pragma once
// The "Weather" tab: the weather place, picked by country and place from the built-in tables,
// and the temperature unit. Its handlers read and write only TForm2's working WeatherCode and
// TDegree, which OK saves.
//
// The lists are rebuilt from the tables each time the tab is shown (TabSheet2Show), so a place
// chosen earlier is found again through the working code; where places of a country share a
// code, the last of them in table order is the one shown. Selecting from code never runs a
// change handler: only the user's choice in a list does.
#include <string>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>

#include "dialog/ChoiceItems.h"
#include "dialog/DialogFonts.h"
#include "dialog/LocationTables.h"
#include "dialog/TLabel.h"
#include "dialog/TStaticText.h"
#include "dialog/WidgetOwner.h"

class TForm2;

namespace dialog {

// The note under the lists, blanks and all.
inline constexpr const char* kWeatherNoteText =
    "NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall "
    "in your computer, you must allow access to Internet for this screensaver. Don't be alarmed: this "
    "screensaver does not contain any adware or spyware.";

class WeatherTab {
 public:
  // Builds the controls into the open group `sheet`, whose client area starts at
  // (originX, originY) of the window.
  WeatherTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form);
  WeatherTab(const WeatherTab&) = delete;
  WeatherTab& operator=(const WeatherTab&) = delete;

  // The tab became visible: fill the lists and select what the working values name.
  void TabSheet2Show();
  // The user picked a country, a place, a unit.
  void ComboBox1CountryChange();
  void ComboBox1CityChange();
  void ComboBox1UnitsChange();

  Fl_Group& TabSheet2;
  TLabel* Label13 = nullptr;
  TLabel* Label14 = nullptr;
  Fl_Choice* ComboBox1Country = nullptr;
  TLabel* Label15 = nullptr;
  Fl_Choice* ComboBox1City = nullptr;
  TLabel* Label16 = nullptr;
  Fl_Choice* ComboBox1Units = nullptr;
  TStaticText* StaticText1 = nullptr;
  // Never shown: entry n is the location code of entry n of ComboBox1City.
  std::vector<std::string> ListBox1Code;

 private:
  // Clears the place list and the codes and fills them with the places of `country` (none for
  // -1), in table order.
  void FillPlaces(int country);
  // The lists' callback: runs `Handler` on the tab given as user data, reporting what escapes.
  template <void (WeatherTab::*Handler)()>
  static void Picked(Fl_Widget* list, void* tab);

  TForm2& form_;
  LocationTables tables_;
  // Made before the lists' entries and gone after them: each list lets go of its entries first.
  WidgetOwner owner_;
  ChoiceItems countries_;
  ChoiceItems places_;
  ChoiceItems units_;
};

}  // namespace dialog
