#pragma once
// The HTTP client as every feed request of a run sets it up.
#include <string>

namespace platform {
class TNMHTTP;
}

namespace feeds {

// A 5000 ms time-out, bodies kept in memory, and, when `useProxy` is non-zero, the proxy at
// `proxy`:`port`. Throws EConvertError when the port is not a decimal integer: going round
// the proxy the user asked for would be worse than no request.
void ConfigureFeedClient(platform::TNMHTTP& client, int useProxy, const std::string& proxy, const std::string& port);

}  // namespace feeds
