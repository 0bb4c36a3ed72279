/*
 * Fetches the weather document through the client and writes its reading into the gadget, or, when
 * the fetch gives up, leaves the gadget as it was.
 */
#include "feeds/WeatherFeed.h"

#include "feeds/FeedClient.h"
#include "gadgets/TVGW.h"
#include "platform/TNMHTTP.h"

namespace feeds {

void ReadWeather(platform::TNMHTTP& client, const std::string& host, const std::string& code,
                 const std::string& unit, TVGW& gadget) {
  if (!FetchOrGiveUp(client, [&] { client.Get(WeatherAddress(host, code, unit)); })) return;
  // The body is read only after a successful fetch, so a failed request never overwrites shown
  // values with "NA".
  ShowWeather(ReadWeatherDocument(client.Body), gadget);
}

void ShowWeather(const WeatherReading& reading, TVGW& gadget) {
  gadget.SetTodayCode(reading.todayCode);
  gadget.SetTomorrowCode(reading.tomorrowCode);
  gadget.SetTodayNow(reading.todayNow);
  gadget.SetTomorrowLow(reading.tomorrowLow);
  gadget.SetTomorrowHi(reading.tomorrowHi);
}

}  // namespace feeds
