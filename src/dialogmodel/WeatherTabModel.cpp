/*
 * Maps the Weather tab's lists onto the built-in location tables. TabSheet2Show refills the
 * country list, selects the country of the first place row carrying the working code, fills that
 * country's places, selects the matching place and sets the unit. The change handlers write the
 * working WeatherCode and TDegree from the selections, with listBox1Code_ kept parallel to the
 * place list by FillPlaces.
 */
#include "dialogmodel/WeatherTabModel.h"

namespace dialog {
namespace {
constexpr int kCelsiusPosition = 1;
}  // namespace

WeatherTabModel::WeatherTabModel(DialogView& view, WorkingValues& values)
    : view_(view), values_(values), tables_(LocationTables::Embedded()) {}

void WeatherTabModel::TabSheet2Show() {
  const std::string& code = values_.WeatherCode;
  std::vector<std::string> countries;
  countries.reserve(tables_.CountryCount());
  for (std::size_t row = 0; row < tables_.CountryCount(); ++row) countries.emplace_back(tables_.CountryName(row));
  view_.SetEntries(DialogList::Country, countries);

  // This stays -1 when no place row has the code, which selects no country and leaves the place
  // list empty.
  int country = -1;
  for (std::size_t row = 0; row < tables_.PlaceCount(); ++row) {
    const PlaceRecord place = tables_.Place(row);
    if (place.code == code) {
      // A row naming a country the table does not have selects nothing.
      if (place.country >= 0 && static_cast<std::size_t>(place.country) < countries.size()) country = place.country;
      break;
    }
  }
  view_.Select(DialogList::Country, country);

  FillPlaces(country);
  // Among places sharing the code the last one in table order wins.
  int place = -1;
  for (std::size_t i = 0; i < listBox1Code_.size(); ++i) {
    if (listBox1Code_[i] == code) place = static_cast<int>(i);
  }
  view_.Select(DialogList::City, place);

  view_.Select(DialogList::Units, values_.TDegree == "c" ? kCelsiusPosition : 0);
}

void WeatherTabModel::ComboBox1CountryChange() {
  FillPlaces(view_.Selected(DialogList::Country));
  // A country with no places leaves the working code as it was.
  if (listBox1Code_.empty()) return;
  view_.Select(DialogList::City, 0);
  values_.WeatherCode = listBox1Code_.front();
}

void WeatherTabModel::ComboBox1CityChange() {
  const int position = view_.Selected(DialogList::City);
  // A selection outside the list, such as -1, changes nothing.
  if (position < 0 || static_cast<std::size_t>(position) >= listBox1Code_.size()) return;
  values_.WeatherCode = listBox1Code_[static_cast<std::size_t>(position)];
}

void WeatherTabModel::ComboBox1UnitsChange() {
  // Any position other than Celsius, including no selection (-1), writes 'f'.
  values_.TDegree.assign(1, view_.Selected(DialogList::Units) == kCelsiusPosition ? 'c' : 'f');
}

void WeatherTabModel::FillPlaces(int country) {
  std::vector<std::string> names;
  listBox1Code_.clear();
  if (country >= 0) {
    for (std::size_t row = 0; row < tables_.PlaceCount(); ++row) {
      const PlaceRecord place = tables_.Place(row);
      if (place.country != country) continue;
      names.emplace_back(place.name);
      listBox1Code_.emplace_back(place.code);
    }
  }
  view_.SetEntries(DialogList::City, names);
}

}  // namespace dialog
