#pragma once
// The "Weather" tab's controls: country, place and unit lists over the built-in tables. Its
// handlers hand the user's picks to the dialog's model (WeatherTabModel), which fills the lists
// and keeps the working WeatherCode and TDegree. Selecting from code never runs a change
// handler: only the user's choice in a list does.
#include <string>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>

#include "dialog/ChoiceItems.h"
#include "dialog/DialogFonts.h"
#include "dialogmodel/DialogView.h"
#include "dialog/TLabel.h"
#include "dialog/TStaticText.h"
#include "dialog/WidgetOwner.h"

class TForm2;

namespace dialog {

class WeatherTab {
 public:
  // Builds the controls into the open group `sheet`, whose client area starts at
  // (originX, originY) of the window.
  WeatherTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form);
  WeatherTab(const WeatherTab&) = delete;
  WeatherTab& operator=(const WeatherTab&) = delete;

  // The tab became visible; the user picked a country, a place, a unit.
  void TabSheet2Show();
  void ComboBox1CountryChange();
  void ComboBox1CityChange();
  void ComboBox1UnitsChange();

  // The entries of one of the tab's lists, as the model gives them; nothing selected.
  void SetEntries(DialogList list, const std::vector<std::string>& entries);

  Fl_Group& TabSheet2;
  TLabel* Label13 = nullptr;
  TLabel* Label14 = nullptr;
  Fl_Choice* ComboBox1Country = nullptr;
  TLabel* Label15 = nullptr;
  Fl_Choice* ComboBox1City = nullptr;
  TLabel* Label16 = nullptr;
  Fl_Choice* ComboBox1Units = nullptr;
  TStaticText* StaticText1 = nullptr;

 private:
  // The lists' callback: runs `Handler` on the tab given as user data, reporting what escapes.
  template <void (WeatherTab::*Handler)()>
  static void Picked(Fl_Widget* list, void* tab);

  TForm2& form_;
  // Made before the lists' entries and gone after them: each list lets go of its entries first.
  WidgetOwner owner_;
  ChoiceItems countries_;
  ChoiceItems places_;
  ChoiceItems units_;
};

}  // namespace dialog
