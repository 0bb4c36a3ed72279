// lagoonia-rssdir serves the weather feed from the same gateway as the screensaver.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ForecastStandIn.h"
#include "feeds/LoopbackPorts.h"
#include "feeds/WeatherFeed.h"
#include "support/ProgramProcess.h"

namespace {

using namespace std::chrono_literals;
using weather_test::ForecastStandIn;
using weather_test::RecordedForecast;

TEST(RssdirWeather, TheServiceAnswersTheWeatherFeedFromTheForecastService) {
  ForecastStandIn standIn;
  standIn.Answer(RecordedForecast("America/New_York", "EST", "\\u00b0F", 41.6, 3, 1, "2026-12-12", "2026-12-13", 61,
                                  73, 45.2, 38.4, 33.8, 27.5));
  const int port = testing_support::FreeLoopbackPort();
  test_support::ProgramProcess service(
      LAGOONIA_RSSDIR_EXE,
      std::vector<std::string>{"--port", std::to_string(port), "--quiet", "--forecast-api", standIn.Base()});
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30s);
  // Until the service listens.
  for (int attempt = 0; attempt < 300 && !client.Get("/rssdir/category.php"); ++attempt) {
    std::this_thread::sleep_for(50ms);
  }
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

}  // namespace
