#pragma once
// Puts the weather gateway on an HTTP server of cpp-httplib.
namespace httplib {
class Server;
}

namespace weather {

class ForecastCache;
class WeatherGateway;

// GET "/forecastrss" answers with the gateway's document, kept in `cache` per place and unit so
// that the forecast service is asked once for all who ask within the cache's lifetime. Each
// document goes out with "Cache-Control: max-age=<seconds it stays fresh>", so that an HTTP
// cache in front can answer too. When no answer came from the forecast service there is no
// document: the answer's headers go out and the connection is then closed short of the
// promised body, so the client sees a broken transfer, as it would with the service itself
// unreachable, and keeps what it had. `gateway` and `cache` must outlive the server's handling.
void MountWeatherGateway(httplib::Server& server, const WeatherGateway& gateway, ForecastCache& cache);

}  // namespace weather
