#pragma once
// The gateway's forecast requests for a service that runs on its own (lagoonia-rssdir): a
// plain HTTP(S) GET with cpp-httplib, bounded in time and size.
#include <chrono>
#include <cstddef>
#include <string>

#include "weather/WeatherGateway.h"

namespace weather {

struct FetchLimits {
  std::chrono::milliseconds timeOut{5000};        // connecting, and every wait for data
  std::chrono::milliseconds wholeRequest{20000};  // an answer that trickles on ends here
  std::size_t maxBody = 1024 * 1024;              // a forecast is a few kilobytes
};

class HttpForecastFetcher : public ForecastFetcher {
 public:
  explicit HttpForecastFetcher(FetchLimits limits = {}) : limits_(limits) {}

  // Safe from several threads at once (one connection per call). Throws ForecastUnavailable
  // for no connection, a time-out, a status other than 200 and a body over the limit.
  std::string Fetch(const std::string& address) override;

 private:
  FetchLimits limits_;
};

}  // namespace weather
