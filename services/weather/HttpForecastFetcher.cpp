/*
 * Splits an address into origin and path, opens a cpp-httplib client for the origin with the
 * limits' time-outs, and streams the body into a string, stopping once it would pass maxBody or
 * once wholeRequest has passed. Every failure becomes a ForecastUnavailable.
 */
#include "weather/HttpForecastFetcher.h"

#include <httplib.h>

#include "weather/OpenMeteo.h"

namespace weather {

std::string HttpForecastFetcher::Fetch(const std::string& address) {
  const std::size_t scheme = address.find("://");
  const std::size_t pathStart = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  const std::string origin = address.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : address.substr(pathStart);

  httplib::Client client(origin);
  if (!client.is_valid()) throw ForecastUnavailable("no usable address: " + origin);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits_.timeOut);
  // A timeOut of 1500 ms gives 1 second and 500000 microseconds.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(limits_.timeOut - seconds);
  client.set_connection_timeout(seconds.count(), micros.count());
  client.set_read_timeout(seconds.count(), micros.count());
  client.set_follow_location(true);

  const auto deadline = std::chrono::steady_clock::now() + limits_.wholeRequest;
  std::string body;
  bool tooLarge = false;
  bool tooLong = false;
  const httplib::Result result = client.Get(path, [&](const char* data, std::size_t length) {
    if (body.size() + length > limits_.maxBody) {
      tooLarge = true;
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      tooLong = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  // Returning false from the receiver also ends the Get as failed, so the flags are checked first
  // to report the actual reason.
  if (tooLarge) throw ForecastUnavailable("the forecast answer is too large");
  if (tooLong) throw ForecastUnavailable("the forecast answer took too long");
  if (!result) throw ForecastUnavailable("no forecast answer: " + httplib::to_string(result.error()));
  if (result->status != 200) throw ForecastUnavailable("the forecast service answered " + std::to_string(result->status));
  return body;
}

}  // namespace weather
