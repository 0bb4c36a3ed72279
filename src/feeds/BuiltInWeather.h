#pragma once
// The program's own weather feed host: the weather gateway answered in-process, its request to
// the forecast service made with the refresh's HTTP client (so through the user's proxy and
// within the refresh's time-out), its document read exactly as one fetched from a feed host.
#include <string>

namespace platform {
class TNMHTTP;
}
class TVGW;

namespace feeds {

// One weather refresh from the built-in gateway, with the forecast service at `forecastApi`.
// A failure of the forecast service is a failed request: every value stays as it was and the
// client is disconnected and aborted. A request ended by Abort is passed on as ESockAborted.
void ReadBuiltInWeather(platform::TNMHTTP& client, const std::string& forecastApi, const std::string& code,
                        const std::string& unit, TVGW& gadget);

}  // namespace feeds
