#pragma once
// The weather feed's document: an RSS channel with one yweather:condition and two
// yweather:forecast elements (today, tomorrow).
#include <string>

#include "weather/OpenMeteo.h"

namespace weather {

// The document for `placeName` from `forecast`, temperatures rounded to whole numbers in the
// unit the forecast was asked in ("C" or "F").
std::string WeatherDocument(const std::string& placeName, const Forecast& forecast, char unitLetter);

// The document for a code no place has: code 3200 and empty temperatures everywhere.
std::string UnknownPlaceDocument(const std::string& code, char unitLetter);

}  // namespace weather
