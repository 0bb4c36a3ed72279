#pragma once
// The web page with the detailed forecast of a place, which F3 opens.
#include <string>

namespace feeds {

// yr.no's day-by-day forecast for the coordinates of the place with location code `code`
// (https://www.yr.no/en/forecast/daily-table/<latitude>,<longitude>): a public page, served
// over https, that takes any point on Earth. Empty when no place of the built-in table has
// the code.
std::string ForecastPageAddress(const std::string& code);

}  // namespace feeds
