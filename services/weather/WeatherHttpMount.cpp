#include "weather/WeatherHttpMount.h"

#include <httplib.h>

#include <cstdio>
#include <exception>

#include "weather/WeatherGateway.h"

namespace weather {

void MountWeatherGateway(httplib::Server& server, const WeatherGateway& gateway) {
  server.Get("/forecastrss", [&gateway](const httplib::Request& request, httplib::Response& response) {
    try {
      const GatewayResponse answer = gateway.Respond(request.target);
      response.status = answer.status;
      response.set_content(answer.body, answer.contentType.c_str());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "weather gateway: %s: %s\n", request.target.c_str(), error.what());
      // A provider that gives nothing: httplib drops the connection after the headers.
      response.set_content_provider(1, "text/xml", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    }
  });
}

}  // namespace weather
