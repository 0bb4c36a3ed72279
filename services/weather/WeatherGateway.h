#pragma once
// The weather gateway: answers the weather feed's request "GET /forecastrss?p=<code>&u=<unit>"
// with a feed document made from the forecast service's answer for the place's coordinates.
#include <string>
#include <string_view>

#include "weather/PlaceTable.h"

namespace weather {

// Fetches one address of the forecast service and returns the body of a successful answer.
// Throws on any failure (no connection, time-out, an error status, a body too large); the
// gateway passes the exception on unchanged.
class ForecastFetcher {
 public:
  virtual ~ForecastFetcher() = default;
  virtual std::string Fetch(const std::string& address) = 0;
};

struct GatewayResponse {
  int status = 200;
  std::string contentType;
  std::string body;
};

// Holds `places` and `fetcher` by reference: both must outlive it. Respond is as safe from
// several threads as the fetcher's Fetch is.
class WeatherGateway {
 public:
  static constexpr const char* kDefaultForecastApi = "https://api.open-meteo.com";

  WeatherGateway(const PlaceTable& places, ForecastFetcher& fetcher, std::string forecastApi = kDefaultForecastApi);

  // `target` is the path and query as received. An unknown code answers a document of code 3200
  // without asking the service; another path answers 404. A failure of the forecast service
  // throws (ForecastUnavailable, or whatever the fetcher threw): there is no document to give.
  GatewayResponse Respond(std::string_view target) const;

 private:
  const PlaceTable& places_;
  ForecastFetcher& fetcher_;
  std::string forecastApi_;
};

}  // namespace weather
