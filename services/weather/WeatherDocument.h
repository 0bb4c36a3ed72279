#pragma once
// The weather feed's document: an RSS channel with one yweather:condition and two
// yweather:forecast elements (today, tomorrow).
#include <string>

#include "weather/OpenMeteo.h"

namespace weather {

// The document for `placeName` from `forecast`, temperatures rounded to whole numbers in the
// unit the forecast was asked in ("C" or "F"). A value the forecast lacks is "NA" for a
// temperature and 3200 for a condition.
std::string WeatherDocument(const std::string& placeName, const Forecast& forecast, char unitLetter);

// The document for a code no place has: code 3200 and "NA" temperatures everywhere, as for a
// forecast without any value.
std::string UnknownPlaceDocument(const std::string& code, char unitLetter);

}  // namespace weather
