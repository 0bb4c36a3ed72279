#pragma once
// The forecast service (Open-Meteo's forecast API, no key): the request for a place and unit,
// and the reading of its JSON answer.
#include <stdexcept>
#include <string>

namespace weather {

// The service could not give a forecast: no answer, an error, or an answer that is not one.
class ForecastUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Forecast {
  std::string localTime;          // "2026-12-12T09:00", the place's own time
  std::string zoneAbbreviation;   // "EST"
  double temperature = 0;
  int currentWmo = 0;
  bool isDay = true;
  struct Day {
    std::string date;             // "2026-12-12"
    double low = 0;
    double high = 0;
    int wmo = 0;
  };
  Day today;
  Day tomorrow;
};

// base + "/v1/forecast?..." asking for the current temperature, weather code and day flag, and
// two days of maximum, minimum and weather code, in Celsius when `celsius` and otherwise
// Fahrenheit, in the place's own time zone.
std::string OpenMeteoAddress(const std::string& base, double latitude, double longitude, bool celsius);

// Throws ForecastUnavailable when `json` is not a forecast (malformed, an error answer, missing
// or null values).
Forecast ParseOpenMeteo(const std::string& json);

}  // namespace weather
