// lagoonia-rssdir serves the weather feed from the same gateway as the screensaver, and asks the
// forecast service once for all who ask about one place within a quarter of an hour.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ForecastStandIn.h"
#include "feeds/LoopbackPorts.h"
#include "feeds/WeatherFeed.h"
#include "support/ProgramProcess.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using weather_test::ForecastStandIn;
using weather_test::kWashington;

// The real program with its forecast service at the stand-in, listening once constructed.
class RssdirWithStandIn {
 public:
  explicit RssdirWithStandIn(const ForecastStandIn& standIn)
      : port_(testing_support::FreeLoopbackPort()),
        service_(LAGOONIA_RSSDIR_EXE, std::vector<std::string>{"--port", std::to_string(port_), "--quiet",
                                                               "--forecast-api", standIn.Base()}) {
    httplib::Client client = Client();
    test_support::WaitUntil([&] { return static_cast<bool>(client.Get("/rssdir/category.php")); }, 15s, 50ms);
  }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30s);
    return client;
  }
  std::string ErrorOutput() { return service_.ErrorOutput(); }

 private:
  int port_;
  test_support::ProgramProcess service_;
};

TEST(RssdirWeather, TheServiceAnswersTheWeatherFeedFromTheForecastService) {
  ForecastStandIn standIn;
  standIn.Answer(kWashington);
  RssdirWithStandIn service(standIn);
  httplib::Client client = service.Client();
  const httplib::Result answer = client.Get("/forecastrss?p=20001&u=f");
  ASSERT_TRUE(answer) << service.ErrorOutput();
  const feeds::WeatherReading reading = feeds::ReadWeatherDocument(answer->body);
  EXPECT_EQ(reading.todayNow, "42");
  EXPECT_EQ(reading.todayCode, 26);  // WMO 3, overcast: cloudy
  EXPECT_EQ(reading.tomorrowLow, "28");
  EXPECT_EQ(reading.tomorrowHi, "38");
  ASSERT_EQ(standIn.Requests().size(), 1u);
  EXPECT_NE(standIn.Requests()[0].target.find("temperature_unit=fahrenheit"), std::string::npos);
  // The news directory is still there beside it.
  const httplib::Result categories = client.Get("/rssdir/category.php");
  ASSERT_TRUE(categories);
  EXPECT_EQ(categories->body.rfind("<categories ", 0), 0u);
}

// The seconds of "max-age=<seconds>", or -1.
int MaxAge(const httplib::Result& answer) {
  const std::string header = answer->get_header_value("Cache-Control");
  if (!header.starts_with("max-age=") || header.size() == 8 ||
      header.find_first_not_of("0123456789", 8) != std::string::npos) {
    return -1;
  }
  return std::stoi(header.substr(8));
}

TEST(RssdirWeather, AskingAgainWithinAQuarterOfAnHourIsAnsweredFromMemory) {
  ForecastStandIn standIn;
  standIn.Answer(kWashington);
  RssdirWithStandIn service(standIn);
  httplib::Client client = service.Client();

  const httplib::Result first = client.Get("/forecastrss?p=20001&u=f");
  ASSERT_TRUE(first) << service.ErrorOutput();
  EXPECT_EQ(MaxAge(first), 900);
  standIn.Answer("{\"error\":true,\"reason\":\"asked twice\"}", 400);
  const httplib::Result second = client.Get("/forecastrss?p=20001&u=f");
  ASSERT_TRUE(second) << service.ErrorOutput();
  EXPECT_EQ(second->body, first->body);
  EXPECT_GT(MaxAge(second), 0);
  EXPECT_LE(MaxAge(second), 900);
  EXPECT_EQ(standIn.Requests().size(), 1u);

  // Another unit is another forecast.
  standIn.Answer(kWashington);
  const httplib::Result celsius = client.Get("/forecastrss?p=20001&u=c");
  ASSERT_TRUE(celsius) << service.ErrorOutput();
  ASSERT_EQ(standIn.Requests().size(), 2u);
  EXPECT_NE(standIn.Requests()[1].target.find("temperature_unit=celsius"), std::string::npos);
  // A code of no place asks nothing and keeps nothing, but may be kept in front.
  const httplib::Result unknown = client.Get("/forecastrss?p=XXXX0000&u=f");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(feeds::ReadWeatherDocument(unknown->body).todayCode, 3200);
  EXPECT_EQ(MaxAge(unknown), 900);
  EXPECT_EQ(standIn.Requests().size(), 2u);
}

TEST(RssdirWeather, RequestsAtTheSameTimeForOnePlaceAskTheForecastServiceOnce) {
  ForecastStandIn standIn;
  standIn.Answer(kWashington);
  // A second forecast request would be answered at once; only the first one waits.
  standIn.HoldAnswers(3s);
  RssdirWithStandIn service(standIn);
  constexpr int kClients = 8;
  std::vector<std::string> todayNow(kClients);
  std::vector<int> maxAges(kClients, -1);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client = service.Client();
      const httplib::Result answer = client.Get("/forecastrss?p=20001&u=f");
      if (!answer) return;
      todayNow[static_cast<std::size_t>(c)] = feeds::ReadWeatherDocument(answer->body).todayNow;
      maxAges[static_cast<std::size_t>(c)] = MaxAge(answer);
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(standIn.Requests().size(), 1u);
  for (std::size_t c = 0; c < kClients; ++c) {
    EXPECT_EQ(todayNow[c], "42") << "client " << c << "\n" << service.ErrorOutput();
    EXPECT_GT(maxAges[c], 0) << "client " << c;
    EXPECT_LE(maxAges[c], 900) << "client " << c;
  }
}

}  // namespace
