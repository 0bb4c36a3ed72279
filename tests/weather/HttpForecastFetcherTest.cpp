// The stand-alone service's forecast requests against the stand-in: the body of a good answer,
// and a failure (never a hang) for every answer that is not one.
#include <gtest/gtest.h>

#include <chrono>

#include "ForecastStandIn.h"
#include "feeds/LoopbackPorts.h"
#include "weather/HttpForecastFetcher.h"
#include "weather/OpenMeteo.h"

namespace {

using namespace std::chrono_literals;
using weather_test::StandInMode;

// Tight limits keep the failing cases fast: the two time-outs end the silent and trickling answers
// instead of letting the test hang, and 64 KiB is the body limit that the "larger than the limit"
// case passes by one byte.
const weather::FetchLimits kShortLimits{.timeOut = 500ms, .wholeRequest = 2s, .maxBody = 64 * 1024};

TEST(HttpForecastFetcher, GivesTheBodyOfAGoodAnswer) {
  weather_test::ForecastStandIn standIn;
  standIn.Answer("{\"current\":{}}");
  weather::HttpForecastFetcher fetcher(kShortLimits);
  // The body comes back byte for byte, and the recorded target shows that path and query reach the
  // server exactly as given.
  EXPECT_EQ(fetcher.Fetch(standIn.Base() + "/v1/forecast?latitude=1&longitude=2"), "{\"current\":{}}");
  ASSERT_EQ(standIn.Requests().size(), 1u);
  EXPECT_EQ(standIn.Requests()[0].target, "/v1/forecast?latitude=1&longitude=2");
}

TEST(HttpForecastFetcher, FailsForEveryAnswerThatIsNotOne) {
  struct Case {
    const char* name;
    StandInMode mode;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"error status", StandInMode::Answer, "{\"error\":true,\"reason\":\"bad\"}", 400},
      {"server error", StandInMode::Answer, "oops", 503},
      {"larger than the limit", StandInMode::Answer, std::string(kShortLimits.maxBody + 1, ' '), 200},
      {"20 MiB", StandInMode::Answer, std::string(20 * 1024 * 1024, ' '), 200},
      {"no answer", StandInMode::Silent, "", 200},
      {"an answer that never ends", StandInMode::Trickle, "", 200},
  };
  weather_test::ForecastStandIn standIn;
  weather::HttpForecastFetcher fetcher(kShortLimits);
  for (const Case& c : cases) {
    // Answer and Behave are both set on every pass, so a Silent or Trickle mode from an earlier
    // case never carries into the next. The status of 200 in those cases shows that the failure
    // comes from the mode alone.
    standIn.Answer(c.body, c.status);
    standIn.Behave(c.mode);
    EXPECT_THROW(fetcher.Fetch(standIn.Base() + "/v1/forecast"), weather::ForecastUnavailable) << c.name;
  }
  // A freshly chosen free loopback port, so the connection itself fails; this too must surface as
  // ForecastUnavailable.
  EXPECT_THROW(fetcher.Fetch("http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()) + "/v1/forecast"),
               weather::ForecastUnavailable);
}

}  // namespace
