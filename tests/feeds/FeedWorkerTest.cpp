// The feed worker: the refresh schedule by minute changes, the client's configuration, and the
// worker thread that paces the refreshes through the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalHttpServer.h"
#include "LocalProxy.h"
#include "LoopbackPorts.h"
#include "feeds/WeatherHTTP.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/TNMHTTP.h"
#include "support/EngineFixture.h"
#include "weather/ForecastStandIn.h"

namespace {

using namespace std::chrono_literals;
using testing_support::LocalHttpServer;

const char* const kFeed =
    "<?xml version=\"1.0\"?><rss><channel><title>World</title><link>http://w/</link>"
    "<item><title>A</title></item></channel></rss>";

struct WorkerFixture : engine_test::EngineFixture {
  WorkerFixture()
      : server([](httplib::Server& http, LocalHttpServer&) {
          // Registered before the catch-all, so any path ending in ".html" gets this HTML page and
          // a news address there is no feed. Every other path, weather requests included, gets
          // kFeed.
          http.Get(R"(.*\.html)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<!DOCTYPE html><html><body>Moved</body></html>", "text/html");
          });
          http.Get(R"(.*)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kFeed, "application/rss+xml");
          });
        }) {
    engine->SetRegistry();  // writes the first-run defaults
  }

  // Writes every key the worker reads, then calls SetRegistry so the worker sees them. The Proxy
  // host is always the loopback address, and only UseProxy and Port vary.
  void Settings(int showWeather, int showNews, int useProxy = 0, const std::string& port = "") {
    ASSERT_TRUE(engine->WriteRKey("ShowWeather", showWeather));
    ASSERT_TRUE(engine->WriteRKey("ShowNews", showNews));
    ASSERT_TRUE(engine->WriteRKey("UseProxy", useProxy));
    ASSERT_TRUE(engine->WriteAKey("Proxy", "127.0.0.1"));
    ASSERT_TRUE(engine->WriteAKey("Port", port));
    ASSERT_TRUE(engine->WriteAKey("RSS_Url", server.Url("/rss")));
    engine->SetRegistry();
  }

  // localTime returns the fixture's now, so a test moves the worker's clock by setting now's hour
  // and minute. weatherHost sends weather requests to the same local server.
  FeedTargets Targets() {
    return FeedTargets{.engine = engine,
                       .weather = &weather,
                       .news = &news,
                       .newsLink = &link,
                       .client = &client,
                       .weatherHost = server.Url(""),
                       .localTime = [this] { return now; }};
  }

  // Runs the worker's main-thread step minute by minute from h:m for `minutes` minutes, a few
  // calls a minute; returns the minutes (of the hour, as h*60+m) at which requests were made.
  std::vector<int> Schedule(WeatherHTTP& worker, int hour, int minute, int minutes) {
    std::vector<int> refreshes;
    for (int step = 0; step < minutes; ++step) {
      // Minutes from midnight: from 10:17, step 29 gives 646, that is 10:46. The "% 24" wraps a
      // run past midnight back to hour 0.
      const int total = hour * 60 + minute + step;
      now.tm_hour = total / 60 % 24;
      now.tm_min = total % 60;
      // Three calls per minute show that a refresh follows the minute, not each call. A second
      // request in the same minute would list that minute twice and break the expected vectors.
      for (int call = 0; call < 3; ++call) {
        const std::size_t before = server.Requests().size();
        worker.UpdateFeeds();
        if (server.Requests().size() > before) refreshes.push_back(total);
      }
    }
    return refreshes;
  }

  // The targets of a user's run: the weather from the built-in gateway over `forecast`.
  FeedTargets BuiltInGatewayTargets(const weather_test::ForecastStandIn& forecast) {
    FeedTargets targets = Targets();
    // With no weather host, the worker asks forecastApi instead.
    targets.weatherHost.clear();
    targets.forecastApi = forecast.Base();
    return targets;
  }

  LocalHttpServer server;
  platform::TNMHTTP client;
  TVGW weather{nullptr};
  TVGR news{nullptr};
  std::string link;
  std::tm now{};
};

TEST_F(WorkerFixture, RefreshesAtTheStartAndEveryThirtyMinuteChanges) {
  Settings(0, 1);
  // From 10:17 the refreshes come at 10:17, 10:46 and 11:16; from 10:00, at 10:00, 10:30 and
  // 11:00. That is three in 70 minutes, with the first at the starting minute.
  const struct {
    int hour, minute;
    std::vector<int> refreshes;
  } cases[] = {{10, 17, {10 * 60 + 17, 10 * 60 + 46, 11 * 60 + 16}}, {10, 0, {10 * 60, 10 * 60 + 30, 11 * 60}}};
  for (const auto& row : cases) {
    // RefreshCounter belongs to the gadget shared by both rows, so it is reset for each new
    // worker.
    weather.RefreshCounter = 0;
    const std::size_t before = server.Requests().size();
    WeatherHTTP worker(application, Targets());
    EXPECT_EQ(Schedule(worker, row.hour, row.minute, 70), row.refreshes) << row.hour << ":" << row.minute;
    // One request per refresh, because only the news is on.
    EXPECT_EQ(server.Requests().size() - before, row.refreshes.size());
  }
  EXPECT_EQ(news.GetNameNews(), "World");
  EXPECT_EQ(link, "http://w/");
}

TEST_F(WorkerFixture, WithBothGadgetsOffNoRequestIsEverMadeAndTheCounterStillRuns) {
  Settings(0, 0);
  WeatherHTTP worker(application, Targets());
  EXPECT_TRUE(Schedule(worker, 9, 59, 65).empty());
  EXPECT_TRUE(server.Requests().empty());
  // The counter advances although no request is made.
  EXPECT_GT(weather.RefreshCounter, 0);
}

TEST_F(WorkerFixture, EachRefreshAsksForTheWeatherThenTheNewsWithTheFiveSecondTimeOut) {
  Settings(1, 1);
  WeatherHTTP worker(application, Targets());
  // One call makes two requests, weather first. The place 20001 and unit f are not written by
  // Settings; they come from the fixture's first SetRegistry.
  worker.UpdateFeeds();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/forecastrss?p=20001&u=f");
  EXPECT_EQ(requests[1].target, "/rss");
  EXPECT_EQ(client.TimeOut, 5000);
  // The client holds these values after the refresh, and UseProxy 0 leaves Proxy empty.
  EXPECT_EQ(client.ReportLevel, 2);
  EXPECT_EQ(client.Proxy, "");
}

TEST_F(WorkerFixture, WithAProxyTheRequestsGoThroughIt) {
  testing_support::LocalProxy proxy;
  // The proxy port goes in as the text of the Port key, and comes out as the client's numeric
  // ProxyPort.
  Settings(0, 1, 1, std::to_string(proxy.Port()));
  WeatherHTTP worker(application, Targets());
  worker.UpdateFeeds();
  EXPECT_EQ(client.Proxy, "127.0.0.1");
  EXPECT_EQ(client.ProxyPort, proxy.Port());
  ASSERT_EQ(server.Requests().size(), 1u);
  // A Via header seen by the server shows the request passed through the proxy.
  EXPECT_TRUE(server.Requests()[0].headers.count("Via") > 0) << "not through the proxy";
  EXPECT_EQ(news.GetRssLine(), "  ***  A  ***  ");
}

TEST_F(WorkerFixture, AProxyPortThatIsNotANumberMakesNoRequestAndKeepsTheWorkerGoing) {
  // "abc" is no port number. Over 40 minutes no request is made, UpdateFeeds never throws, and the
  // news line shows the not-available text.
  Settings(1, 1, 1, "abc");
  WeatherHTTP worker(application, Targets());
  EXPECT_TRUE(Schedule(worker, 12, 0, 40).empty());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(news.GetRssLine(), "*** Not Available Now ***");
}

TEST_F(WorkerFixture, TheWorkerThreadPacesRefreshesThroughTheMainThreadAndStopsWhenAsked) {
  Settings(0, 1);
  // Start runs the worker on a thread of its own, which has the refreshes run on the main thread.
  // The test thread plays that part by pumping application.ProcessMessages.
  auto worker = WeatherHTTP::Start(application, Targets());
  // Expires only once every owner, the worker's thread included, has released the worker.
  std::weak_ptr<WeatherHTTP> alive = worker;
  // One deadline bounds both loops, so a worker that never refreshes or never ends fails instead
  // of hanging.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) {
    application.ProcessMessages();  // the test thread is the main thread here
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(server.Requests().size(), 1u);
  worker->Terminate();
  worker->Terminate();  // harmless twice
  worker.reset();
  // The thread ends by itself and frees the worker; no refresh runs after the stop.
  while (!alive.expired() && std::chrono::steady_clock::now() < deadline) {
    application.ProcessMessages();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(alive.expired());
  // Twenty more rounds of messages after the stop must not add a request.
  weather.RefreshCounter = 0;
  for (int i = 0; i < 20; ++i) application.ProcessMessages();
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The worker has UpdateFeeds run just after each change of the clock's minute, and sleeps in
// between: no minute change is missed, and no second wakes anyone.
TEST(WorkerPacing, TheNextCallComesJustAfterTheNextMinuteBegins) {
  using namespace std::chrono;
  // 10:17:00 on a fixed day, a whole minute; each row's now is an offset into it.
  const sys_seconds minute = sys_days{2026y / 12 / 12} + 10h + 17min;
  const struct {
    system_clock::time_point now;
    milliseconds wait;
  } cases[] = {
      {minute, 60s + WeatherHTTP::kAfterMinuteChange},
      {minute + 30s + 500ms, 29500ms + WeatherHTTP::kAfterMinuteChange},
      {minute + 59s + 999ms, 1ms + WeatherHTTP::kAfterMinuteChange},
      {minute + 59s + 999ms + 500us, 1ms + WeatherHTTP::kAfterMinuteChange},  // never short of the change
      {minute + WeatherHTTP::kAfterMinuteChange, 60s},
  };
  for (const auto& row : cases) {
    // The wait runs to the next whole minute plus kAfterMinuteChange. At 30.5 s in, that is 29 500
    // ms plus the margin. At 59.9995 s in, the 0.5 ms left rounds up to 1 ms, not down to 0. At
    // exactly kAfterMinuteChange past the minute, a full 60 s lands at the same point of the next
    // minute.
    const auto wait = WeatherHTTP::UntilNextMinute(row.now);
    EXPECT_EQ(wait, row.wait) << duration_cast<milliseconds>(row.now - minute).count() << " ms into the minute";
    // In every row, the wake-up never falls before 10:18:00.
    EXPECT_GE(row.now + wait, minute + 1min) << "the call would come before the minute changes";
  }
}

// A recorded forecast answer; the test below expects "41", "27" and "38" from it.
const std::string kForecast = weather_test::RecordedForecast(
    "America/New_York", "EST", "\\u00b0F", 41.0, 3, 1, "2026-12-12", "2026-12-13", 61, 73, 45.0, 38.0, 33.0, 27.0);

TEST_F(WorkerFixture, WithoutAWeatherHostTheBuiltInGatewayAsksTheForecastServiceForThePlace) {
  weather_test::ForecastStandIn forecast;
  forecast.Answer(kForecast);
  Settings(1, 1);
  WeatherHTTP worker(application, BuiltInGatewayTargets(forecast));
  worker.UpdateFeeds();
  ASSERT_EQ(forecast.Requests().size(), 1u);
  const std::string target = forecast.Requests()[0].target;
  // The unit f from the settings becomes temperature_unit=fahrenheit in the query.
  EXPECT_NE(target.find("latitude=38.9"), std::string::npos) << target;  // Washington, DC: 20001
  EXPECT_NE(target.find("temperature_unit=fahrenheit"), std::string::npos) << target;
  EXPECT_EQ(weather.GetTodayNow(), "41");
  EXPECT_EQ(weather.GetTomorrowLow(), "27");
  EXPECT_EQ(weather.GetTomorrowHi(), "38");
  // Below 48, the code the readers give when a value is missing.
  EXPECT_LT(weather.GetTodayCode(), 48);
  // Only the news went to the feed server.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].target, "/rss");
  EXPECT_EQ(news.GetRssLine(), "  ***  A  ***  ");
}

// Whatever goes wrong with the weather, the news of the same refresh still comes, and the
// other way round.
TEST_F(WorkerFixture, AFailureOfOneStepNeverStopsTheOther) {
  // Each row breaks either the weather or the news in one way, and expects the other to arrive
  // anyway.
  const struct {
    const char* name;
    std::string forecastBody;  // empty: no forecast service at all
    int forecastStatus;
    std::string newsPath;
    bool newsArrives;
  } cases[] = {
      {"forecast members of the wrong type", "{\"current\": {\"temperature_2m\": \"hot\"}}", 200, "/rss", true},
      {"forecast error object", "{\"error\": \"yes\", \"reason\": 5}", 400, "/rss", true},
      {"forecast that is not JSON", "<html>busy</html>", 503, "/rss", true},
      {"forecast service gone", "", 0, "/rss", true},
      {"news that is not a feed", kForecast, 200, "/page.html", false},
      {"news server gone", kForecast, 200, "", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    weather_test::ForecastStandIn forecast;
    forecast.Answer(row.forecastBody, row.forecastStatus);
    FeedTargets targets = BuiltInGatewayTargets(forecast);
    // No forecast body means no service at all: forecastApi points at a port where nothing
    // listens.
    if (row.forecastBody.empty()) {
      targets.forecastApi = "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort());
    }
    Settings(1, 1);
    // An empty path gives a refused news address; "/page.html" reaches the HTML route, so the news
    // is not a feed.
    const std::string newsAddress = row.newsPath.empty()
        ? "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/rss"
        : server.Url(row.newsPath);
    // Replaces the RSS_Url that Settings just wrote with this row's address.
    ASSERT_TRUE(engine->WriteAKey("RSS_Url", newsAddress));
    engine->SetRegistry();
    // "before" in both gadgets lets the checks below tell a step that wrote nothing from one that
    // did.
    weather.SetTodayNow("before");
    news.SetRssLine("before");
    weather.RefreshCounter = 0;
    WeatherHTTP worker(application, std::move(targets));
    worker.UpdateFeeds();
    EXPECT_EQ(weather.RefreshCounter, 1);  // the refresh ran to its end
    if (row.newsArrives) {
      EXPECT_EQ(news.GetRssLine(), "  ***  A  ***  ");
      EXPECT_NE(weather.GetTodayNow(), "41");  // nothing made up
    } else {
      EXPECT_NE(news.GetRssLine(), "  ***  A  ***  ");
      // The news failed, yet the weather from kForecast still arrived.
      EXPECT_EQ(weather.GetTodayNow(), "41");
    }
  }
}

}  // namespace
