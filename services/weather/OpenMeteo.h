#pragma once
// The forecast service (Open-Meteo's forecast API, no key): the request for a place and unit,
// and the reading of its JSON answer.
#include <optional>
#include <stdexcept>
#include <string>

namespace weather {

// No answer came from the forecast service: no connection, a time-out, an error status, a body
// too large. Thrown by the fetchers; an answer that came but cannot be read is not one.
class ForecastUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The values read from an answer; each one is empty where the answer did not hold a plausible
// value for it.
struct Forecast {
  std::string localTime;                // "2026-12-12T09:00", the place's own time
  std::string zoneAbbreviation;         // "EST"
  std::optional<double> temperature;    // within kLowestTemperature..kHighestTemperature
  std::optional<int> currentWmo;        // a WMO weather code, 0 to 99
  std::optional<bool> isDay;
  struct Day {
    std::string date;                   // "2026-12-12"
    std::optional<double> low;
    std::optional<double> high;
    std::optional<int> wmo;
  };
  Day today;
  Day tomorrow;
};

// Beyond these, in either unit, a number is not a temperature the air has had.
constexpr double kLowestTemperature = -150;
constexpr double kHighestTemperature = 150;

// base + "/v1/forecast?..." asking for the current temperature, weather code and day flag, and
// two days of maximum, minimum and weather code, in Celsius when `celsius` and otherwise
// Fahrenheit, in the place's own time zone.
std::string OpenMeteoAddress(const std::string& base, double latitude, double longitude, bool celsius);

// Reads whatever the answer holds and never throws for its content: a value that is missing,
// null, of another type or out of range stays empty, and a body that is not JSON, or is the
// service's error object ({"error":true,"reason":"..."}), gives a forecast with no value at all.
Forecast ParseOpenMeteo(const std::string& json);

}  // namespace weather
