#include "weather/WeatherHttpMount.h"

#include <httplib.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "weather/ForecastCache.h"
#include "weather/WeatherGateway.h"

namespace weather {
namespace {

// The document for `request`, from the cache for a place the forecast service is asked about.
ForecastCache::Kept Answer(const WeatherGateway& gateway, ForecastCache& cache, const FeedRequest& request) {
  // Only known places are kept, so that made-up codes cannot fill the memory.
  if (!gateway.HasPlace(request.code)) return {gateway.Respond(request), ForecastCache::kAnswerLifetime};
  const std::string key = (request.celsius ? "c:" : "f:") + request.code;
  return cache.Get(key, [&] { return gateway.Respond(request); });
}

}  // namespace

void MountWeatherGateway(httplib::Server& server, const WeatherGateway& gateway, ForecastCache& cache) {
  server.Get("/forecastrss", [&gateway, &cache](const httplib::Request& request, httplib::Response& response) {
    try {
      const std::optional<FeedRequest> feedRequest = ReadFeedRequest(request.target);
      if (!feedRequest) {
        const GatewayResponse notFound = gateway.Respond(request.target);
        response.status = notFound.status;
        response.set_content(notFound.body, notFound.contentType.c_str());
        return;
      }
      const ForecastCache::Kept answer = Answer(gateway, cache, *feedRequest);
      response.status = answer.response.status;
      response.set_header("Cache-Control", "max-age=" + std::to_string(answer.maxAge.count()));
      response.set_content(answer.response.body, answer.response.contentType.c_str());
    } catch (const std::exception& error) {
      // Not the target: a client's bytes could hold terminal controls (the request log, when on,
      // shows it made safe).
      std::fprintf(stderr, "weather gateway: %s\n", error.what());
      // A provider that gives nothing: httplib drops the connection after the headers.
      response.set_content_provider(1, "text/xml", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    }
  });
}

}  // namespace weather
