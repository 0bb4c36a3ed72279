#pragma once
// The weather gateway: answers the weather feed's request "GET /forecastrss?p=<code>&u=<unit>"
// with a feed document made from the forecast service's answer for the place's coordinates.
#include <optional>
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

// What the feed's request asks for.
struct FeedRequest {
  std::string code;  // percent-decoded
  bool celsius = false;  // "u=c"; any other unit is Fahrenheit
};

// The place and unit of a target "/forecastrss?p=<code>&u=<unit>"; nothing for another path.
std::optional<FeedRequest> ReadFeedRequest(std::string_view target);

// Holds `places` and `fetcher` by reference: both must outlive it. Respond is as safe from
// several threads as the fetcher's Fetch is.
class WeatherGateway {
 public:
  static constexpr const char* kDefaultForecastApi = "https://api.open-meteo.com";

  WeatherGateway(const PlaceTable& places, ForecastFetcher& fetcher, std::string forecastApi = kDefaultForecastApi);

  // `target` is the path and query as received; another path than the feed's answers 404.
  GatewayResponse Respond(std::string_view target) const;

  // An unknown code answers a document of code 3200 without asking the service. Whatever the
  // service answers gives a document: a value it does not hold readably is "NA" or 3200. Only
  // what the fetcher throws, when no answer came, passes through: there is no document to give.
  GatewayResponse Respond(const FeedRequest& request) const;

  // Whether Respond would ask the forecast service for this code.
  bool HasPlace(std::string_view code) const;

 private:
  const PlaceTable& places_;
  ForecastFetcher& fetcher_;
  std::string forecastApi_;
};

}  // namespace weather
