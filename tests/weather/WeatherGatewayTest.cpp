// The weather gateway against a stand-in forecast service on loopback: its documents read back
// by the weather feed's own reader, unknown codes, and every way the service can fail, both in
// the program's in-process path and over HTTP as lagoonia-rssdir serves it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ForecastStandIn.h"
#include "feeds/BuiltInWeather.h"
#include "feeds/LoopbackPorts.h"
#include "feeds/WeatherFeed.h"
#include "gadgets/TVGW.h"
#include "platform/Resources.h"
#include "platform/TNMHTTP.h"
#include "weather/OpenMeteo.h"
#include "weather/WeatherGateway.h"
#include "weather/WeatherHttpMount.h"

namespace {

using namespace std::chrono_literals;
using weather_test::ForecastStandIn;
using weather_test::RecordedForecast;
using weather_test::StandInMode;

// The gateway's forecast requests made with the program's HTTP client.
class ClientFetcher : public weather::ForecastFetcher {
 public:
  explicit ClientFetcher(platform::TNMHTTP& client) : client_(client) {}
  std::string Fetch(const std::string& address) override {
    client_.Get(address);
    return client_.Body;
  }

 private:
  platform::TNMHTTP& client_;
};

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

const std::string kWashington = RecordedForecast("America/New_York", "EST", "\\u00b0F", 41.6, 3, 1, "2026-12-12",
                                                 "2026-12-13", 61, 73, 45.2, 38.4, 33.8, 27.5);
const std::string kAnanas = RecordedForecast("America/Araguaina", "GMT-3", "\\u00b0C", 29.4, 0, 0, "2026-12-12",
                                             "2026-12-13", 2, 95, 33.1, 31.6, 22.2, 21.5);

class Gateway : public ::testing::Test {
 protected:
  Gateway() { client.TimeOut = 1000; }

  std::string Document(const std::string& target) {
    ClientFetcher fetcher(client);
    const weather::WeatherGateway gateway(places, fetcher, standIn.Base());
    return gateway.Respond(target).body;
  }

  // The request that reached the stand-in.
  std::string LastForecastTarget() const {
    const auto requests = standIn.Requests();
    return requests.empty() ? std::string() : requests.back().target;
  }

  ForecastStandIn standIn;
  platform::TNMHTTP client;
  const weather::PlaceTable places{platform::FindResource("LocationPlaces"), platform::FindResource("LocationCoords")};
};

TEST_F(Gateway, WashingtonInFahrenheitReadsBackAsTheServiceSaid) {
  standIn.Answer(kWashington);
  const std::string document = Document("/forecastrss?p=20001&u=f");
  const feeds::WeatherReading reading = feeds::ReadWeatherDocument(document);
  EXPECT_EQ(reading.todayCode, 26);   // overcast
  EXPECT_EQ(reading.todayNow, "42");  // 41.6 rounded
  EXPECT_EQ(reading.tomorrowCode, 16);  // moderate snow
  EXPECT_EQ(reading.tomorrowLow, "28");
  EXPECT_EQ(reading.tomorrowHi, "38");
  const auto place = places.Find("20001");
  ASSERT_TRUE(place.has_value());
  EXPECT_NE(place->name.find(", DC"), std::string::npos) << place->name;
  EXPECT_NE(document.find("<title>Lagoonia Weather - " + place->name + "</title>"), std::string::npos) << document;
  EXPECT_NE(document.find("date=\"Sat, 12 Dec 2026 2:15 pm EST\""), std::string::npos) << document;
  EXPECT_NE(document.find("day=\"Sun\" date=\"13 Dec 2026\""), std::string::npos) << document;

  const std::string target = LastForecastTarget();
  EXPECT_NE(target.find("latitude=" + Degrees(place->latitude)), std::string::npos) << target;
  EXPECT_NE(target.find("longitude=" + Degrees(place->longitude)), std::string::npos) << target;
  EXPECT_NE(target.find("temperature_unit=fahrenheit"), std::string::npos) << target;
  EXPECT_NE(target.find("timezone=auto"), std::string::npos) << target;
  EXPECT_NE(target.find("is_day"), std::string::npos) << target;
}

TEST_F(Gateway, APlaceOfAnotherCountryInCelsiusReadsBackAsTheServiceSaid) {
  standIn.Answer(kAnanas);
  const std::string document = Document("/forecastrss?p=BRXX0953&u=c");
  const feeds::WeatherReading reading = feeds::ReadWeatherDocument(document);
  EXPECT_EQ(reading.todayCode, 31);  // clear sky at night
  EXPECT_EQ(reading.todayNow, "29");
  EXPECT_EQ(reading.tomorrowCode, 4);
  EXPECT_EQ(reading.tomorrowLow, "22");  // 21.5 rounds away from zero
  EXPECT_EQ(reading.tomorrowHi, "32");
  EXPECT_NE(document.find("Ananas"), std::string::npos);
  const std::string target = LastForecastTarget();
  EXPECT_NE(target.find("temperature_unit=celsius"), std::string::npos) << target;
  EXPECT_NE(target.find("latitude=" + Degrees(places.Find("BRXX0953")->latitude)), std::string::npos) << target;
}

TEST_F(Gateway, AnyUnitButCIsFahrenheit) {
  standIn.Answer(kWashington);
  for (const char* unit : {"C", "x", ""}) {
    Document(std::string("/forecastrss?p=20001&u=") + unit);
    EXPECT_NE(LastForecastTarget().find("temperature_unit=fahrenheit"), std::string::npos) << unit;
  }
}

TEST_F(Gateway, AnUnknownCodeIsNotAvailableWithoutAskingTheService) {
  for (const char* code : {"XXXX9999", "", "20001%20", "99999"}) {
    const feeds::WeatherReading reading = feeds::ReadWeatherDocument(Document(std::string("/forecastrss?p=") + code + "&u=f"));
    EXPECT_EQ(reading.todayCode, 3200) << code;
    EXPECT_EQ(reading.todayNow, "") << code;
    EXPECT_EQ(reading.tomorrowCode, 3200) << code;
    EXPECT_EQ(reading.tomorrowLow, "") << code;
    EXPECT_EQ(reading.tomorrowHi, "") << code;
  }
  EXPECT_TRUE(standIn.Requests().empty());
}

TEST_F(Gateway, OtherPathsAreNotFound) {
  ClientFetcher fetcher(client);
  const weather::WeatherGateway gateway(places, fetcher, standIn.Base());
  EXPECT_EQ(gateway.Respond("/forecast/20001.html").status, 404);
  EXPECT_EQ(gateway.Respond("/").status, 404);
  EXPECT_EQ(gateway.Respond("/forecastrss2?p=20001").status, 404);
  EXPECT_TRUE(standIn.Requests().empty());
}

// How the stand-in fails, and what the test calls it.
struct Failure {
  const char* name;
  StandInMode mode;
  std::string body;
  int status;
};

std::string WithNullTemperature() {
  std::string body = RecordedForecast("UTC", "UTC", "C", 1, 3, 1, "2026-12-12", "2026-12-13", 3, 3, 1, 2, 0, 0);
  const std::string current = "\"temperature_2m\":1.000000";
  body.replace(body.find(current), current.size(), "\"temperature_2m\":null");
  return body;
}

std::string WithOneDay() {
  std::string body = kWashington;
  const std::string second = ",\"2026-12-13\"]";
  body.replace(body.find(second), second.size(), "]");
  return body;
}

std::vector<Failure> Failures() {
  return {
      {"error status with the service's error answer", StandInMode::Answer,
       "{\"error\":true,\"reason\":\"Cannot initialize WeatherVariable from invalid String value\"}", 400},
      {"server error page", StandInMode::Answer, "<html>Bad Gateway</html>", 502},
      {"malformed JSON", StandInMode::Answer, kWashington.substr(0, kWashington.size() / 2), 200},
      {"JSON without the current conditions", StandInMode::Answer, "{\"latitude\":38.9,\"daily\":{}}", 200},
      {"null temperature", StandInMode::Answer, WithNullTemperature(), 200},
      {"one day only", StandInMode::Answer, WithOneDay(), 200},
      {"20 MiB answer", StandInMode::Answer, "{\"padding\":\"" + std::string(20 * 1024 * 1024, 'x') + "\"}", 200},
      {"answer that never comes", StandInMode::Silent, "", 200},
      {"answer that never ends", StandInMode::Trickle, "", 200},
  };
}

// A gadget that already shows a good refresh.
void FillWithWashington(ForecastStandIn& standIn, platform::TNMHTTP& client, TVGW& gadget) {
  standIn.Answer(kWashington);
  feeds::ReadBuiltInWeather(client, standIn.Base(), "20001", "f", gadget);
  ASSERT_EQ(gadget.GetTodayNow(), "42");
}

void ExpectWashingtonKept(const TVGW& gadget, const char* name) {
  EXPECT_EQ(gadget.GetTodayCode(), 26) << name;
  EXPECT_EQ(gadget.GetTodayNow(), "42") << name;
  EXPECT_EQ(gadget.GetTomorrowCode(), 16) << name;
  EXPECT_EQ(gadget.GetTomorrowLow(), "28") << name;
  EXPECT_EQ(gadget.GetTomorrowHi(), "38") << name;
}

TEST_F(Gateway, TheProgramsRefreshFillsTheGadgetFromTheService) {
  TVGW gadget{nullptr};
  standIn.Answer(kAnanas);
  feeds::ReadBuiltInWeather(client, standIn.Base(), "BRXX0953", "c", gadget);
  EXPECT_EQ(gadget.GetTodayCode(), 31);
  EXPECT_EQ(gadget.GetTodayNow(), "29");
  EXPECT_EQ(gadget.GetTomorrowCode(), 4);
  EXPECT_EQ(gadget.GetTomorrowLow(), "22");
  EXPECT_EQ(gadget.GetTomorrowHi(), "32");
  feeds::ReadBuiltInWeather(client, standIn.Base(), "NOPE0000", "c", gadget);
  EXPECT_EQ(gadget.GetTodayCode(), 3200);
  EXPECT_EQ(gadget.GetTodayNow(), "");
}

TEST_F(Gateway, InTheProgramAFailingServiceLeavesEveryValue) {
  for (const Failure& failure : Failures()) {
    TVGW gadget{nullptr};
    FillWithWashington(standIn, client, gadget);
    standIn.Answer(failure.body, failure.status);
    standIn.Behave(failure.mode);
    feeds::ReadBuiltInWeather(client, standIn.Base(), "20001", "f", gadget);
    ExpectWashingtonKept(gadget, failure.name);
  }
  // The service not there at all.
  TVGW gadget{nullptr};
  FillWithWashington(standIn, client, gadget);
  feeds::ReadBuiltInWeather(client, "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()), "20001",
                            "f", gadget);
  ExpectWashingtonKept(gadget, "service down");
}

// lagoonia-rssdir's way: the gateway on an HTTP server, asked by the unchanged feed reader.
TEST_F(Gateway, OverHttpAFailingServiceIsAFailedRequestForTheReader) {
  // A client per request: the server answers on several threads.
  class FreshClientFetcher : public weather::ForecastFetcher {
   public:
    std::string Fetch(const std::string& address) override {
      platform::TNMHTTP client;
      client.TimeOut = 1000;
      client.Get(address);
      return client.Body;
    }
  } fetcher;
  const weather::WeatherGateway gateway(places, fetcher, standIn.Base());
  testing_support::LocalHttpServer host(
      [&](httplib::Server& http, testing_support::LocalHttpServer&) { weather::MountWeatherGateway(http, gateway); });
  platform::TNMHTTP reader;
  reader.TimeOut = 5000;

  TVGW gadget{nullptr};
  standIn.Answer(kWashington);
  feeds::ReadWeather(reader, host.Url(""), "20001", "f", gadget);
  ExpectWashingtonKept(gadget, "good answer");
  for (const Failure& failure : Failures()) {
    standIn.Answer(failure.body, failure.status);
    standIn.Behave(failure.mode);
    feeds::ReadWeather(reader, host.Url(""), "20001", "f", gadget);
    ExpectWashingtonKept(gadget, failure.name);
  }
  standIn.Answer(kWashington);
  feeds::ReadWeather(reader, host.Url(""), "XXXX0000", "f", gadget);
  EXPECT_EQ(gadget.GetTodayCode(), 3200);
}

}  // namespace
