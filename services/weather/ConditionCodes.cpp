/*
 * Translates the forecast service's WMO weather codes into the feed's condition codes, and
 * condition codes into their texts, using two constant tables. ConditionFromWmo scans the WMO
 * table linearly and picks the day or night column; a code missing from the table gives
 * kConditionNotAvailable. ConditionText indexes the 48-entry text table directly by condition
 * code, so the order of that table is the code numbering. Both functions are plain lookups with no
 * state.
 */
#include "weather/ConditionCodes.h"

#include <array>

namespace weather {
namespace {

// `day` and `night` are condition codes, that is, indices into kConditionTexts.
struct WmoRow {
  int wmo;
  int day;
  int night;
  std::string_view meaning;  // the service's own description, for the reader of this table
};

// Every code the forecast service documents. The condition table has night pictures only for
// clear, mainly clear and partly cloudy skies; everything else is the same by day and by night.
constexpr std::array<WmoRow, 28> kWmoTable{{
    {0, 32, 31, "clear sky: sunny / clear (night)"},
    {1, 34, 33, "mainly clear: fair (day) / fair (night)"},
    {2, 30, 29, "partly cloudy: partly cloudy (day) / (night)"},
    {3, 26, 26, "overcast: cloudy"},
    {45, 20, 20, "fog: foggy"},
    {48, 20, 20, "depositing rime fog: foggy"},
    {51, 9, 9, "light drizzle: drizzle"},
    {53, 9, 9, "moderate drizzle: drizzle"},
    {55, 9, 9, "dense drizzle: drizzle"},
    {56, 8, 8, "light freezing drizzle: freezing drizzle"},
    {57, 8, 8, "dense freezing drizzle: freezing drizzle"},
    {61, 11, 11, "slight rain: showers"},
    {63, 12, 12, "moderate rain: showers"},
    {65, 12, 12, "heavy rain: showers"},
    {66, 10, 10, "light freezing rain: freezing rain"},
    {67, 10, 10, "heavy freezing rain: freezing rain"},
    {71, 13, 13, "slight snow fall: snow flurries"},
    {73, 16, 16, "moderate snow fall: snow"},
    {75, 41, 41, "heavy snow fall: heavy snow"},
    {77, 18, 18, "snow grains: sleet"},
    {80, 40, 40, "slight rain showers: scattered showers"},
    {81, 11, 11, "moderate rain showers: showers"},
    {82, 12, 12, "violent rain showers: showers"},
    {85, 14, 14, "slight snow showers: light snow showers"},
    {86, 46, 46, "heavy snow showers: snow showers"},
    {95, 4, 4, "thunderstorm: thunderstorms"},
    {96, 3, 3, "thunderstorm with slight hail: severe thunderstorms"},
    {99, 3, 3, "thunderstorm with heavy hail: severe thunderstorms"},
}};

// The position of each text is its condition code, for example 32 for "Sunny". Several codes share
// a text, such as 11 and 12 for "Showers", so only the code tells them apart.
constexpr std::array<std::string_view, 48> kConditionTexts{
    "Tornado",                  // 0
    "Tropical Storm",           // 1
    "Hurricane",                // 2
    "Severe Thunderstorms",     // 3
    "Thunderstorms",            // 4
    "Mixed Rain and Snow",      // 5
    "Mixed Rain and Sleet",     // 6
    "Mixed Snow and Sleet",     // 7
    "Freezing Drizzle",         // 8
    "Drizzle",                  // 9
    "Freezing Rain",            // 10
    "Showers",                  // 11
    "Showers",                  // 12
    "Snow Flurries",            // 13
    "Light Snow Showers",       // 14
    "Blowing Snow",             // 15
    "Snow",                     // 16
    "Hail",                     // 17
    "Sleet",                    // 18
    "Dust",                     // 19
    "Foggy",                    // 20
    "Haze",                     // 21
    "Smoky",                    // 22
    "Blustery",                 // 23
    "Windy",                    // 24
    "Cold",                     // 25
    "Cloudy",                   // 26
    "Mostly Cloudy",            // 27 (night)
    "Mostly Cloudy",            // 28 (day)
    "Partly Cloudy",            // 29 (night)
    "Partly Cloudy",            // 30 (day)
    "Clear",                    // 31 (night)
    "Sunny",                    // 32
    "Fair",                     // 33 (night)
    "Fair",                     // 34 (day)
    "Mixed Rain and Hail",      // 35
    "Hot",                      // 36
    "Isolated Thunderstorms",   // 37
    "Scattered Thunderstorms",  // 38
    "Scattered Thunderstorms",  // 39
    "Scattered Showers",        // 40
    "Heavy Snow",               // 41
    "Scattered Snow Showers",   // 42
    "Heavy Snow",               // 43
    "Partly Cloudy",            // 44
    "Thundershowers",           // 45
    "Snow Showers",             // 46
    "Isolated Thundershowers",  // 47
};

}  // namespace

int ConditionFromWmo(int wmoCode, bool isDay) {
  // For example, WMO 2 at night matches {2, 30, 29} and gives 29 ("Partly Cloudy"), while WMO 63
  // gives 12 by day or night.
  for (const WmoRow& row : kWmoTable) {
    if (row.wmo == wmoCode) return isDay ? row.day : row.night;
  }
  // An undocumented WMO code, such as 4, ends up here.
  return kConditionNotAvailable;
}

std::string_view ConditionText(int conditionCode) {
  // 3200 and any negative code fall outside the table here, so they need no case of their own.
  if (conditionCode < 0 || conditionCode >= static_cast<int>(kConditionTexts.size())) return "not available";
  return kConditionTexts[static_cast<std::size_t>(conditionCode)];
}

}  // namespace weather
