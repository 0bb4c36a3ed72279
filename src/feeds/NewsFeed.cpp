#include "feeds/NewsFeed.h"

#include "gadgets/TVGR.h"
#include "platform/TNMHTTP.h"

namespace feeds {

void ReadNews(platform::TNMHTTP& client, const std::string& address, TVGR& ticker, std::string& newsLink) {
  try {
    client.Get(address);
  } catch (const platform::ESockAborted&) {
    throw;
  } catch (const platform::ESockError&) {
    client.Disconnect();
    client.Abort();
    return;
  }
  const NewsReading reading = ReadNewsDocument(client.Body, client.ContentType, address);
  if (!reading.accepted) {
    ticker.SetRssLine(kNewsNotAvailable);
    return;
  }
  newsLink = reading.link;
  ticker.SetNameNews(reading.name);
  ticker.SetRssLine(reading.line);
}

}  // namespace feeds
