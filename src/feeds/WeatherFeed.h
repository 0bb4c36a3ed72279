#pragma once
// The weather feed: the request for a place and unit, and the reading of its document by cuts
// between literal markers (no XML parser).
#include <cstdint>
#include <string>

namespace platform {
class TNMHTTP;
}
class TVGW;

namespace feeds {

// The "not available" code, shown with the icon sheet's last picture.
constexpr std::int32_t kNoCondition = 48;

struct WeatherReading {
  std::int32_t todayCode = kNoCondition;
  std::string todayNow = "NA";
  std::int32_t tomorrowCode = kNoCondition;
  std::string tomorrowLow = "NA";
  std::string tomorrowHi = "NA";
};

// host + "/forecastrss?p=" + code + "&u=" + unit, the code and unit percent-encoded (plain
// location codes and unit letters come through unchanged).
std::string WeatherAddress(const std::string& host, const std::string& code, const std::string& unit);

// Reads a document: the current condition and tomorrow's forecast. A document that is not XML
// gives the not-available values; a missing element or attribute gives "NA" for its text and
// 48 for its code; a code that is not a decimal integer gives 48.
WeatherReading ReadWeatherDocument(const std::string& document);

// Writes the five values into the gadget.
void ShowWeather(const WeatherReading& reading, TVGW& gadget);

// One weather refresh: GET the feed and write the five values into the gadget. A network
// failure leaves every value as it was (the client is disconnected and aborted). A request
// ended by Abort (the run is ending) is passed on as ESockAborted.
void ReadWeather(platform::TNMHTTP& client, const std::string& host, const std::string& code,
                 const std::string& unit, TVGW& gadget);

}  // namespace feeds
