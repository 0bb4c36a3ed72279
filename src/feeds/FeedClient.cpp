/*
 * Sets the feed HTTP client up and runs a request. A network failure becomes a false result once
 * the connection is dropped, and an abort is still passed on to the caller.
 */
#include "feeds/FeedClient.h"

#include "platform/Conversions.h"
#include "platform/TNMHTTP.h"

namespace feeds {

void ConfigureFeedClient(platform::TNMHTTP& client, int useProxy, const std::string& proxy, const std::string& port) {
  client.TimeOut = 5000;
  client.InputFileMode = false;
  client.OutputFileMode = false;
  client.ReportLevel = 2;
  if (useProxy != 0) {
    client.ProxyPort = StrToInt(port);
    client.Proxy = proxy;
  }
}

bool FetchOrGiveUp(platform::TNMHTTP& client, const std::function<void()>& request) {
  try {
    request();
    return true;
  } catch (const platform::ESockAborted&) {
    throw;
  } catch (const platform::ESockError&) {
    client.Disconnect();
    client.Abort();
    return false;
  }
}

}  // namespace feeds
