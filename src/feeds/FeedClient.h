#pragma once
// The HTTP client as every feed request sets it up, and what a request does when the network
// fails.
#include <functional>
#include <string>

namespace platform {
class TNMHTTP;
}

namespace feeds {

// A 5000 ms time-out, bodies kept in memory, and, when `useProxy` is non-zero, the proxy at
// `proxy`:`port`. Throws EConvertError when the port is not a decimal integer: going round
// the proxy the user asked for would be worse than no request.
void ConfigureFeedClient(platform::TNMHTTP& client, int useProxy, const std::string& proxy, const std::string& port);

// Runs `request`, which asks something of `client` and throws what its Get throws. False when
// the network failed (ESockError): the client has then been told Disconnect and then Abort, and
// the caller keeps the values it had. A request ended by Abort (ESockAborted: the run or the
// dialog is ending) is passed on, so that the caller drops the rest of its work.
bool FetchOrGiveUp(platform::TNMHTTP& client, const std::function<void()>& request);

}  // namespace feeds
