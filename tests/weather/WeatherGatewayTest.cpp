// The weather gateway against a stand-in forecast service on loopback: its documents read back
// by the weather feed's own reader, unknown codes, and every way the service can fail to answer,
// both in the program's in-process path and over HTTP as lagoonia-rssdir serves it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "ForecastStandIn.h"
#include "GatewayFixture.h"
#include "feeds/BuiltInWeather.h"
#include "feeds/LoopbackPorts.h"
#include "feeds/WeatherFeed.h"
#include "gadgets/TVGW.h"
#include "platform/Resources.h"
#include "platform/TNMHTTP.h"
#include "weather/ForecastCache.h"
#include "weather/HttpForecastFetcher.h"
#include "weather/WeatherGateway.h"
#include "weather/WeatherHttpMount.h"

namespace {

using namespace std::chrono_literals;
using weather_test::ClientFetcher;
using weather_test::ForecastStandIn;
using weather_test::Gateway;
using weather_test::kWashington;
using weather_test::RecordedForecast;
using weather_test::StandInMode;

// Four decimals, so the request target is searched for the same text, for example 38.9 as
// "38.9000".
std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// A second recorded answer, read back below in Celsius as 29 now, with a low of 22 and a high of
// 32 tomorrow.
const std::string kAnanas = RecordedForecast("America/Araguaina", "GMT-3", "\\u00b0C", 29.4, 0, 0, "2026-12-12",
                                             "2026-12-13", 2, 95, 33.1, 31.6, 22.2, 21.5);

TEST_F(Gateway, WashingtonInFahrenheitReadsBackAsTheServiceSaid) {
  standIn.Answer(kWashington);
  const std::string document = Document("/forecastrss?p=20001&u=f");
  const feeds::WeatherReading reading = feeds::ReadWeatherDocument(document);
  EXPECT_EQ(reading.todayCode, 26);   // overcast
  EXPECT_EQ(reading.todayNow, "42");  // 41.6 rounded
  EXPECT_EQ(reading.tomorrowCode, 16);  // moderate snow
  EXPECT_EQ(reading.tomorrowLow, "28");
  EXPECT_EQ(reading.tomorrowHi, "38");
  // The place list gives the name and coordinates that the title and request target are checked
  // against.
  const auto place = places.Find("20001");
  ASSERT_TRUE(place.has_value());
  EXPECT_NE(place->name.find(", DC"), std::string::npos) << place->name;
  EXPECT_NE(document.find("<title>Lagoonia Weather - " + place->name + "</title>"), std::string::npos) << document;
  EXPECT_NE(document.find("date=\"Sat, 12 Dec 2026 2:15 pm EST\""), std::string::npos) << document;
  EXPECT_NE(document.find("day=\"Sun\" date=\"13 Dec 2026\""), std::string::npos) << document;

  const std::string target = LastForecastTarget();
  // Finding both coordinates in the target ties the request to the place that the code looked up.
  EXPECT_NE(target.find("latitude=" + Degrees(place->latitude)), std::string::npos) << target;
  EXPECT_NE(target.find("longitude=" + Degrees(place->longitude)), std::string::npos) << target;
  EXPECT_NE(target.find("temperature_unit=fahrenheit"), std::string::npos) << target;
  EXPECT_NE(target.find("timezone=auto"), std::string::npos) << target;
  // The day flag has to be requested, because clear-sky codes depend on it.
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
  // Only lowercase "c" selects Celsius; "C", any other letter and an empty unit all ask in
  // Fahrenheit.
  for (const char* unit : {"C", "x", ""}) {
    Document(std::string("/forecastrss?p=20001&u=") + unit);
    EXPECT_NE(LastForecastTarget().find("temperature_unit=fahrenheit"), std::string::npos) << unit;
  }
}

TEST_F(Gateway, AnUnknownCodeIsNotAvailableWithoutAskingTheService) {
  // No such place, an empty code, a known code with an encoded trailing space, and digits that
  // name no place.
  for (const char* code : {"XXXX9999", "", "20001%20", "99999"}) {
    const feeds::WeatherReading reading = feeds::ReadWeatherDocument(Document(std::string("/forecastrss?p=") + code + "&u=f"));
    EXPECT_EQ(reading.todayCode, 3200) << code;
    EXPECT_EQ(reading.todayNow, "NA") << code;
    EXPECT_EQ(reading.tomorrowCode, 3200) << code;
    EXPECT_EQ(reading.tomorrowLow, "NA") << code;
    EXPECT_EQ(reading.tomorrowHi, "NA") << code;
  }
  // None of the codes reaches the service.
  EXPECT_TRUE(standIn.Requests().empty());
}

TEST_F(Gateway, OtherPathsAreNotFound) {
  ClientFetcher fetcher(client);
  const weather::WeatherGateway gateway(places, fetcher, standIn.Base());
  // Anything but /forecastrss is 404, including a path that only starts with the same text.
  EXPECT_EQ(gateway.Respond("/forecast/20001.html").status, 404);
  EXPECT_EQ(gateway.Respond("/").status, 404);
  EXPECT_EQ(gateway.Respond("/forecastrss2?p=20001").status, 404);
  // Paths that are not found send no forecast request.
  EXPECT_TRUE(standIn.Requests().empty());
}

// How the stand-in fails, and what the test calls it.
struct Failure {
  const char* name;
  StandInMode mode;
  std::string body;
  int status;
};

// No answer at all, in either path.
std::vector<Failure> NoAnswers() {
  return {
      {"20 MiB answer", StandInMode::Answer, "{\"padding\":\"" + std::string(20 * 1024 * 1024, 'x') + "\"}", 200},
      {"answer that never comes", StandInMode::Silent, "", 200},
      {"answer that never ends", StandInMode::Trickle, "", 200},
  };
}

// No answer for the stand-alone service's fetcher; the program's HTTP client reads their bodies
// like any other (and the gateway finds nothing readable in them).
std::vector<Failure> ErrorStatuses() {
  return {
      {"error status with the service's error answer", StandInMode::Answer,
       "{\"error\":true,\"reason\":\"Cannot initialize WeatherVariable from invalid String value\"}", 400},
      {"server error page", StandInMode::Answer, "<html>Bad Gateway</html>", 502},
  };
}

// A gadget that already shows a good refresh.
void FillWithWashington(ForecastStandIn& standIn, platform::TNMHTTP& client, TVGW& gadget) {
  standIn.Answer(kWashington);
  feeds::ReadBuiltInWeather(client, standIn.Base(), "20001", "f", gadget);
  // A failed ASSERT here ends only this helper; the fatal failure is recorded, but the calling
  // loop keeps going.
  ASSERT_EQ(gadget.GetTodayNow(), "42");
}

void ExpectWashingtonKept(const TVGW& gadget, const char* name) {
  EXPECT_EQ(gadget.GetTodayCode(), 26) << name;
  EXPECT_EQ(gadget.GetTodayNow(), "42") << name;
  EXPECT_EQ(gadget.GetTomorrowCode(), 16) << name;
  EXPECT_EQ(gadget.GetTomorrowLow(), "28") << name;
  EXPECT_EQ(gadget.GetTomorrowHi(), "38") << name;
}

void ExpectNotAvailable(const TVGW& gadget, const char* name) {
  EXPECT_EQ(gadget.GetTodayCode(), 3200) << name;
  EXPECT_EQ(gadget.GetTodayNow(), "NA") << name;
  EXPECT_EQ(gadget.GetTomorrowCode(), 3200) << name;
  EXPECT_EQ(gadget.GetTomorrowLow(), "NA") << name;
  EXPECT_EQ(gadget.GetTomorrowHi(), "NA") << name;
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
  // An unknown code resets all five values, unlike a failed request, which keeps the old ones.
  feeds::ReadBuiltInWeather(client, standIn.Base(), "NOPE0000", "c", gadget);
  ExpectNotAvailable(gadget, "unknown code");
}

TEST_F(Gateway, InTheProgramNoAnswerLeavesEveryValue) {
  for (const Failure& failure : NoAnswers()) {
    TVGW gadget{nullptr};
    FillWithWashington(standIn, client, gadget);
    standIn.Answer(failure.body, failure.status);
    standIn.Behave(failure.mode);
    feeds::ReadBuiltInWeather(client, standIn.Base(), "20001", "f", gadget);
    // With no answer at all, the values from the previous good refresh stay on the gadget.
    ExpectWashingtonKept(gadget, failure.name);
  }
  // The service not there at all.
  TVGW gadget{nullptr};
  FillWithWashington(standIn, client, gadget);
  // A free port where nothing answers stands for the service being down.
  feeds::ReadBuiltInWeather(client, "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()), "20001",
                            "f", gadget);
  ExpectWashingtonKept(gadget, "service down");
}

// Once these ended the whole refresh with an exception out of the gateway.
TEST_F(Gateway, InTheProgramAnUnreadableAnswerShowsNotAvailableAndTheRefreshGoesOn) {
  // These do arrive, so unlike NoAnswers they must replace the old values with "NA" and 3200.
  std::vector<Failure> unreadable = ErrorStatuses();
  unreadable.push_back({"error member that is not a boolean", StandInMode::Answer, "{\"error\":\"yes\",\"reason\":7}", 200});
  unreadable.push_back({"temperature as a word", StandInMode::Answer, "{\"current\":{\"temperature_2m\":\"hot\"}}", 200});
  unreadable.push_back({"reason that is not a text", StandInMode::Answer, "{\"error\":true,\"reason\":[1]}", 400});
  for (const Failure& failure : unreadable) {
    TVGW gadget{nullptr};
    FillWithWashington(standIn, client, gadget);
    standIn.Answer(failure.body, failure.status);
    EXPECT_NO_THROW(feeds::ReadBuiltInWeather(client, standIn.Base(), "20001", "f", gadget)) << failure.name;
    ExpectNotAvailable(gadget, failure.name);
  }
}

// lagoonia-rssdir's way: the gateway with its fetcher and cache on an HTTP server, asked by the
// unchanged feed reader.
TEST_F(Gateway, OverHttpNoAnswerIsAFailedRequestForTheReader) {
  weather::HttpForecastFetcher fetcher({.timeOut = 500ms, .wholeRequest = 2s, .maxBody = 64 * 1024});
  const weather::WeatherGateway gateway(places, fetcher, standIn.Base());
  weather_test::FakeClock clock;
  // The cache reads the fake clock, so the test can move past an answer's lifetime without
  // waiting.
  weather::ForecastCache cache(clock.Reading());
  testing_support::LocalHttpServer host([&](httplib::Server& http, testing_support::LocalHttpServer&) {
    weather::MountWeatherGateway(http, gateway, cache);
  });
  platform::TNMHTTP reader;
  // The reader is given a time-out of its own above the fetcher's limits.
  reader.TimeOut = 5000;

  TVGW gadget{nullptr};
  standIn.Answer(kWashington);
  feeds::ReadWeather(reader, host.Url(""), "20001", "f", gadget);
  ExpectWashingtonKept(gadget, "good answer");
  std::vector<Failure> failures = NoAnswers();
  for (Failure& status : ErrorStatuses()) failures.push_back(std::move(status));
  for (const Failure& failure : failures) {
    // Past what the cache keeps, so that every request reaches the stand-in.
    clock.Advance(weather::ForecastCache::kAnswerLifetime);
    standIn.Answer(failure.body, failure.status);
    standIn.Behave(failure.mode);
    const std::size_t asked = standIn.Requests().size();
    feeds::ReadWeather(reader, host.Url(""), "20001", "f", gadget);
    // Exactly one new request per failure shows that the cache did not answer in place of the
    // service.
    EXPECT_EQ(standIn.Requests().size(), asked + 1) << failure.name;
    ExpectWashingtonKept(gadget, failure.name);
  }
  clock.Advance(weather::ForecastCache::kAnswerLifetime);
  // This answer parses, so the reader gets a document rather than a failed request.
  standIn.Answer("{\"current\":{\"temperature_2m\":\"hot\"}}");
  feeds::ReadWeather(reader, host.Url(""), "20001", "f", gadget);
  // That document has no readable values, so the gadget shows not available instead of keeping
  // Washington.
  ExpectNotAvailable(gadget, "an answer without a readable value");
  // An unknown code also yields a document over HTTP, and it clears the gadget.
  feeds::ReadWeather(reader, host.Url(""), "XXXX0000", "f", gadget);
  ExpectNotAvailable(gadget, "unknown code");
}

}  // namespace
