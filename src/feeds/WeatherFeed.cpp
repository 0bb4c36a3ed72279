#include "feeds/WeatherFeed.h"

#include "gadgets/TVGW.h"
#include "platform/TNMHTTP.h"

namespace feeds {

void ReadWeather(platform::TNMHTTP& client, const std::string& host, const std::string& code,
                 const std::string& unit, TVGW& gadget) {
  try {
    client.Get(WeatherAddress(host, code, unit));
  } catch (const platform::ESockAborted&) {
    throw;
  } catch (const platform::ESockError&) {
    client.Disconnect();
    client.Abort();
    return;
  }
  const WeatherReading reading = ReadWeatherDocument(client.Body);
  gadget.SetTodayCode(reading.todayCode);
  gadget.SetTomorrowCode(reading.tomorrowCode);
  gadget.SetTodayNow(reading.todayNow);
  gadget.SetTomorrowLow(reading.tomorrowLow);
  gadget.SetTomorrowHi(reading.tomorrowHi);
}

}  // namespace feeds
