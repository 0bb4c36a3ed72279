/*
 * Runs one news refresh: the fetched body, its content type and the request address go to
 * ReadNewsDocument, and only an accepted reading replaces name, line and link.
 */
#include "feeds/NewsFeed.h"

#include "feeds/FeedClient.h"
#include "gadgets/TVGR.h"
#include "platform/TNMHTTP.h"

namespace feeds {

void ReadNews(platform::TNMHTTP& client, const std::string& address, TVGR& ticker, std::string& newsLink) {
  if (!FetchOrGiveUp(client, [&] { client.Get(address); })) return;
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
