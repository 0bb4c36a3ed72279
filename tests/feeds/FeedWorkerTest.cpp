// The feed worker: the refresh schedule by minute changes, the client's configuration, and the
// worker thread that paces the refreshes through the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalHttpServer.h"
#include "LocalProxy.h"
#include "feeds/WeatherHTTP.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/TNMHTTP.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using testing_support::LocalHttpServer;

const char* const kFeed =
    "<?xml version=\"1.0\"?><rss><channel><title>World</title><link>http://w/</link>"
    "<item><title>A</title></item></channel></rss>";

struct WorkerFixture : engine_test::EngineFixture {
  WorkerFixture()
      : server([](httplib::Server& http, LocalHttpServer&) {
          http.Get(R"(.*)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kFeed, "application/rss+xml");
          });
        }) {
    engine->SetRegistry();  // writes the first-run defaults
  }

  void Settings(int showWeather, int showNews, int useProxy = 0, const std::string& port = "") {
    ASSERT_TRUE(engine->WriteRKey("ShowWeather", showWeather));
    ASSERT_TRUE(engine->WriteRKey("ShowNews", showNews));
    ASSERT_TRUE(engine->WriteRKey("UseProxy", useProxy));
    ASSERT_TRUE(engine->WriteAKey("Proxy", "127.0.0.1"));
    ASSERT_TRUE(engine->WriteAKey("Port", port));
    ASSERT_TRUE(engine->WriteAKey("RSS_Url", server.Url("/rss")));
    engine->SetRegistry();
  }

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
      const int total = hour * 60 + minute + step;
      now.tm_hour = total / 60 % 24;
      now.tm_min = total % 60;
      for (int call = 0; call < 3; ++call) {
        const std::size_t before = server.Requests().size();
        worker.UpdateFeeds();
        if (server.Requests().size() > before) refreshes.push_back(total);
      }
    }
    return refreshes;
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
  const struct {
    int hour, minute;
    std::vector<int> refreshes;
  } cases[] = {{10, 17, {10 * 60 + 17, 10 * 60 + 46, 11 * 60 + 16}}, {10, 0, {10 * 60, 10 * 60 + 30, 11 * 60}}};
  for (const auto& row : cases) {
    weather.RefreshCounter = 0;
    const std::size_t before = server.Requests().size();
    WeatherHTTP worker(application, Targets());
    EXPECT_EQ(Schedule(worker, row.hour, row.minute, 70), row.refreshes) << row.hour << ":" << row.minute;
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
  EXPECT_GT(weather.RefreshCounter, 0);
}

TEST_F(WorkerFixture, EachRefreshAsksForTheWeatherThenTheNewsWithTheFiveSecondTimeOut) {
  Settings(1, 1);
  WeatherHTTP worker(application, Targets());
  worker.UpdateFeeds();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/forecastrss?p=20001&u=f");
  EXPECT_EQ(requests[1].target, "/rss");
  EXPECT_EQ(client.TimeOut, 5000);
  EXPECT_EQ(client.ReportLevel, 2);
  EXPECT_EQ(client.Proxy, "");
}

TEST_F(WorkerFixture, WithAProxyTheRequestsGoThroughIt) {
  testing_support::LocalProxy proxy;
  Settings(0, 1, 1, std::to_string(proxy.Port()));
  WeatherHTTP worker(application, Targets());
  worker.UpdateFeeds();
  EXPECT_EQ(client.Proxy, "127.0.0.1");
  EXPECT_EQ(client.ProxyPort, proxy.Port());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(server.Requests()[0].headers.count("Via") > 0) << "not through the proxy";
  EXPECT_EQ(news.GetRssLine(), "  ***  A  ***  ");
}

TEST_F(WorkerFixture, AProxyPortThatIsNotANumberMakesNoRequestAndKeepsTheWorkerGoing) {
  Settings(1, 1, 1, "abc");
  WeatherHTTP worker(application, Targets());
  EXPECT_TRUE(Schedule(worker, 12, 0, 40).empty());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(news.GetRssLine(), "*** Not Available Now ***");
}

TEST_F(WorkerFixture, TheWorkerThreadPacesRefreshesThroughTheMainThreadAndStopsWhenAsked) {
  Settings(0, 1);
  auto worker = WeatherHTTP::Start(application, Targets());
  std::weak_ptr<WeatherHTTP> alive = worker;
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
  weather.RefreshCounter = 0;
  for (int i = 0; i < 20; ++i) application.ProcessMessages();
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
