// The weather and news readers: documents in, gadget values out, and real requests to a local
// server, given up on when the network fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LocalHttpServer.h"
#include "LoopbackPorts.h"
#include "feeds/FeedClient.h"
#include "feeds/NewsFeed.h"
#include "feeds/WeatherFeed.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/TNMHTTP.h"

namespace {

using testing_support::LocalHttpServer;

// An RSS weather document in which the condition gives today's values and the second forecast, the
// Tue entry, gives tomorrow's. The first forecast, the Mon entry, is skipped.
const char* const kWeatherDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<rss version=\"2.0\" xmlns:yweather=\"http://xml.weather.yahoo.com/ns/rss/1.0\">\n"
    "<channel><title>Yahoo! Weather - Washington, DC</title>\n"
    "<item><yweather:condition  text=\"Partly Cloudy\"  code=\"28\"  temp=\"75\"  date=\"Mon\" />\n"
    "<yweather:forecast day=\"Mon\" low=\"58\" high=\"79\" text=\"Sunny\" code=\"34\" />\n"
    "<yweather:forecast day=\"Tue\" low=\"60\" high=\"81\" text=\"Sunny\" code=\"32\" />\n"
    "</item></channel></rss>\n";

// Tomorrow's expected 32, "60" and "81" come from the second forecast. A reader that took the
// first forecast would give 34, "58" and "79" and fail here.
TEST(WeatherDocument, ReadsTheConditionAndTomorrowsForecast) {
  const feeds::WeatherReading reading = feeds::ReadWeatherDocument(kWeatherDocument);
  EXPECT_EQ(reading.todayCode, 28);
  EXPECT_EQ(reading.todayNow, "75");
  EXPECT_EQ(reading.tomorrowCode, 32);
  EXPECT_EQ(reading.tomorrowLow, "60");
  EXPECT_EQ(reading.tomorrowHi, "81");
}

TEST(WeatherDocument, DocumentsThatAreNotXmlOrLackPartsGiveNotAvailable) {
  // A missing or unreadable value falls back to 48 or "NA" on its own. So "no forecasts" still
  // gives today's 30 and "-3". The code "x12" falls back while that forecast's "4" and "9" are
  // kept. An empty temp stays "" rather than "NA". A document that is truncated, or has no XML
  // declaration, gives the fallbacks everywhere.
  const struct {
    const char* name;
    std::string document;
    std::int32_t today;
    const char* now;
    std::int32_t tomorrow;
    const char* low;
    const char* high;
  } cases[] = {
      {"empty", "", 48, "NA", 48, "NA", "NA"},
      {"html", "<!DOCTYPE html><html><body>Not found</body></html>", 48, "NA", 48, "NA", "NA"},
      {"declaration of another kind", "<?xml-stylesheet href=\"a\"?><rss/>", 48, "NA", 48, "NA", "NA"},
      {"unknown place", "<?xml version=\"1.0\" ?><rss><channel><title>City not found</title></channel></rss>",
       48, "NA", 48, "NA", "NA"},
      {"no forecasts", "<?xml version=\"1.0\" ?><yweather:condition code=\"30\" temp=\"-3\" />", 30, "-3", 48,
       "NA", "NA"},
      {"one forecast only",
       "<?xml version=\"1.0\" ?><yweather:condition code=\"30\" temp=\"1\" /><yweather:forecast low=\"1\" "
       "high=\"2\" code=\"3\" />",
       30, "1", 48, "NA", "NA"},
      {"not available code and bad code",
       "<?xml version=\"1.0\" ?><yweather:condition code=\"3200\" temp=\"\" /><yweather:forecast/>"
       "<yweather:forecast low=\"4\" high=\"9\" code=\"x12\" />",
       3200, "", 48, "4", "9"},
      {"condition without attributes", "<?xml version=\"1.0\" ?><yweather:condition /><yweather:forecast />"
       "<yweather:forecast code=\"47\" />", 48, "NA", 47, "NA", "NA"},
      {"unclosed element", "<?xml version=\"1.0\" ?><yweather:condition code=\"5\" temp=\"2\"", 48, "NA", 48,
       "NA", "NA"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const feeds::WeatherReading reading = feeds::ReadWeatherDocument(row.document);
    EXPECT_EQ(reading.todayCode, row.today);
    EXPECT_EQ(reading.todayNow, row.now);
    EXPECT_EQ(reading.tomorrowCode, row.tomorrow);
    EXPECT_EQ(reading.tomorrowLow, row.low);
    EXPECT_EQ(reading.tomorrowHi, row.high);
  }
}

// Only characters that would change the query are percent-encoded. In "a&u=x #1", the '&', '=',
// space and '#' become %26, %3D, %20 and %23, so the text cannot add a second u parameter. The '/'
// of "c/" becomes %2F, while letters and digits pass unchanged.
TEST(WeatherAddress, CodeAndUnitAreInsertedEncodedOnlyWhereTheyMustBe) {
  EXPECT_EQ(feeds::WeatherAddress("http://h", "20001", "c"), "http://h/forecastrss?p=20001&u=c");
  EXPECT_EQ(feeds::WeatherAddress("http://h", "BRXX0953", "f"), "http://h/forecastrss?p=BRXX0953&u=f");
  EXPECT_EQ(feeds::WeatherAddress("http://h", "a&u=x #1", "c/"), "http://h/forecastrss?p=a%26u%3Dx%20%231&u=c%2F");
}

// Every GET is answered with the body Serve last set, so one server stands in for the weather and
// news services in turn. Both the handler and Serve hold the mutex around every access to body.
struct FeedServer : ::testing::Test {
  FeedServer()
      : server([this](httplib::Server& http, LocalHttpServer&) {
          // ".*" matches any path, so "/forecastrss?..." and "/rss" get the same body.
          http.Get(R"(.*)", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            response.set_content(body, "application/xml");
          });
        }) {
    client.TimeOut = 5000;
  }
  void Serve(const std::string& text) {
    std::lock_guard lock(mutex);
    body = text;
  }
  // mutex and body are declared before server. Members are destroyed in reverse order, so both
  // outlive the server whose handler uses them.
  std::mutex mutex;
  std::string body;
  LocalHttpServer server;
  platform::TNMHTTP client;
  TVGW weather{nullptr};
  TVGR news{nullptr};
};

TEST_F(FeedServer, AWeatherRefreshAsksForThePlaceAndUnitAndFillsTheGadget) {
  Serve(kWeatherDocument);
  feeds::ReadWeather(client, server.Url(""), "20001", "c", weather);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/forecastrss?p=20001&u=c");
  EXPECT_EQ(weather.GetTodayCode(), 28);
  EXPECT_EQ(weather.GetTodayNow(), "75");
  EXPECT_EQ(weather.GetTomorrowCode(), 32);
  EXPECT_EQ(weather.GetTomorrowLow(), "60");
  EXPECT_EQ(weather.GetTomorrowHi(), "81");
  // An error page afterwards gives "not available" again.
  Serve("<html>Service Unavailable</html>");
  // A document that cannot be read overwrites the earlier values with the fallbacks. A refused
  // connection, in the next test, does not.
  feeds::ReadWeather(client, server.Url(""), "20001", "c", weather);
  EXPECT_EQ(weather.GetTodayCode(), 48);
  EXPECT_EQ(weather.GetTodayNow(), "NA");
  EXPECT_EQ(weather.GetTomorrowHi(), "NA");
}

TEST_F(FeedServer, ARefusedConnectionLeavesEveryValueAndTheNewsStillComes) {
  Serve(kWeatherDocument);
  feeds::ReadWeather(client, server.Url(""), "20001", "f", weather);
  // Nothing listens on a free loopback port, so this request is refused and the values of the
  // request before are kept.
  feeds::ReadWeather(client, "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()), "20001", "f", weather);
  EXPECT_EQ(weather.GetTodayCode(), 28);
  EXPECT_EQ(weather.GetTomorrowHi(), "81");
  Serve("<?xml version=\"1.0\"?><rss><channel><title>World</title><link>http://w/</link><item><title>A</title>"
        "</item></channel></rss>");
  std::string link = "before";
  // The channel title becomes the name, each item title is framed as "  ***  A  ***  ", and the
  // channel link replaces "before".
  feeds::ReadNews(client, server.Url("/rss"), news, link);
  EXPECT_EQ(news.GetNameNews(), "World");
  EXPECT_EQ(news.GetRssLine(), "  ***  A  ***  ");
  EXPECT_EQ(link, "http://w/");
  // Not a feed: the line says so, name and link stay.
  Serve("<!DOCTYPE html><html></html>");
  // A page that is not a feed sets only the line; the name and link keep the last feed's values.
  feeds::ReadNews(client, server.Url("/rss"), news, link);
  EXPECT_EQ(news.GetRssLine(), "*** Not Available Now ***");
  EXPECT_EQ(news.GetNameNews(), "World");
  EXPECT_EQ(link, "http://w/");
  // A failed connection changes nothing.
  feeds::ReadNews(client, "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/rss", news, link);
  EXPECT_EQ(news.GetRssLine(), "*** Not Available Now ***");
}

TEST_F(FeedServer, TheNotAvailableCodeIsStoredAsItComes) {
  // 3200 is stored unchanged rather than replaced by 48, and the empty temp is accepted.
  Serve("<?xml version=\"1.0\"?><yweather:condition code=\"3200\" temp=\"\" />");
  feeds::ReadWeather(client, server.Url(""), "ZZZZ9999", "f", weather);
  EXPECT_EQ(weather.GetTodayCode(), 3200);
}

TEST_F(FeedServer, ARequestGivesUpOnANetworkFailureAndPassesAnAbortOn) {
  Serve("<rss/>");
  const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/";
  // FetchOrGiveUp runs the request. It returns true when the request completes and false when it
  // ends in a network error, without throwing.
  EXPECT_TRUE(feeds::FetchOrGiveUp(client, [&] { client.Get(server.Url("/a")); }));
  EXPECT_EQ(client.Body, "<rss/>");
  EXPECT_FALSE(feeds::FetchOrGiveUp(client, [&] { client.Get(refused); }));
  // Given up, the client is free for the next request.
  EXPECT_TRUE(feeds::FetchOrGiveUp(client, [&] { client.Get(server.Url("/b")); }));
  // Two, not three: the refused request never reached this server.
  EXPECT_EQ(server.Requests().size(), 2u);

  // The user ends the run while a request waits: that is not a failure to give up on.
  testing_support::SilentServer silent;
  // ProcessMessages runs while Get waits. Aborting there makes Get throw ESockAborted, which
  // FetchOrGiveUp passes on instead of returning false.
  client.ProcessMessages = [this] { client.Abort(); };
  EXPECT_THROW(feeds::FetchOrGiveUp(client, [&] { client.Get("http://127.0.0.1:" + std::to_string(silent.Port())); }),
               platform::ESockAborted);
  client.ProcessMessages = nullptr;
  // Only network failures are given up on.
  EXPECT_THROW(feeds::FetchOrGiveUp(client, [] { throw std::logic_error("not the network"); }), std::logic_error);
}

}  // namespace
