#pragma once
// The "Weather" tab's logic: the weather place, picked by country and place from the built-in
// tables, and the temperature unit. Its handlers read and write only the working WeatherCode
// and TDegree, which OK saves.
//
// The lists are rebuilt from the tables each time the tab is shown (TabSheet2Show), so a place
// chosen earlier is found again through the working code; where places of a country share a
// code, the last of them in table order is the one shown.
#include <string>
#include <vector>

#include "dialogmodel/DialogView.h"
#include "dialogmodel/LocationTables.h"
#include "dialogmodel/WorkingValues.h"

namespace dialog {

class WeatherTabModel {
 public:
  // The units list's two fixed entries, in this order.
  static constexpr const char* kFahrenheit = "Fahrenheit degrees";
  static constexpr const char* kCelsius = "Celsius degrees";

  WeatherTabModel(DialogView& view, WorkingValues& values);

  // The tab became visible: fill the lists and select what the working values name.
  void TabSheet2Show();
  // The user picked a country, a place, a unit.
  void ComboBox1CountryChange();
  void ComboBox1CityChange();
  void ComboBox1UnitsChange();

  // Never shown: entry n is the location code of entry n of the place list.
  const std::vector<std::string>& ListBox1Code() const { return listBox1Code_; }

 private:
  // Fills the place list and the codes with the places of `country` (none for -1), in table
  // order.
  void FillPlaces(int country);

  DialogView& view_;
  WorkingValues& values_;
  LocationTables tables_;
  std::vector<std::string> listBox1Code_;
};

}  // namespace dialog
