/*
 * Looks the location code up in a place table built from two resources and writes its coordinates,
 * to four decimals, into the forecast page address, so 12.5 and -3.25 end in
 * "daily-table/12.5000,-3.2500".
 */
#include "feeds/ForecastPage.h"

#include <cstdio>
#include <optional>

#include "platform/Resources.h"
#include "weather/PlaceTable.h"

namespace feeds {

std::string ForecastPageAddress(const std::string& code) {
  const weather::PlaceTable places(platform::FindResource("LocationPlaces"), platform::FindResource("LocationCoords"));
  const std::optional<weather::Place> place = places.Find(code);
  if (!place) return {};
  char address[96];
  std::snprintf(address, sizeof address, "https://www.yr.no/en/forecast/daily-table/%.4f,%.4f", place->latitude,
                place->longitude);
  return address;
}

}  // namespace feeds
