#pragma once
// Puts the weather gateway on an HTTP server of cpp-httplib.
namespace httplib {
class Server;
}

namespace weather {

class WeatherGateway;

// GET "/forecastrss" answers with the gateway's document. When the forecast service fails there
// is no document: the answer's headers go out and the connection is then closed short of the
// promised body, so the client sees a broken transfer, as it would with the service itself
// unreachable, and keeps what it had. `gateway` must outlive the server's handling.
void MountWeatherGateway(httplib::Server& server, const WeatherGateway& gateway);

}  // namespace weather
