// The stand-alone service's forecast cache on a clock the test moves: what it keeps and for how
// long, the freshness it hands on, and one production for all who ask at the same time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "FakeClock.h"
#include "weather/ForecastCache.h"
#include "weather/OpenMeteo.h"

namespace {

using namespace std::chrono_literals;
using weather::ForecastCache;
using weather::GatewayResponse;

// A production that counts its calls and answers "answer <n>".
class CountingProduction {
 public:
  GatewayResponse operator()() {
    // The counter is incremented first, so numbering starts at 1 and the first production answers
    // "answer 1".
    const int call = ++calls_;
    return {200, "text/xml", "answer " + std::to_string(call)};
  }
  int Calls() const { return calls_; }

 private:
  // Being atomic makes the class uncopyable, which is why the tests pass it in through std::ref.
  std::atomic<int> calls_{0};
};

// Each step moves the clock, then asks for the same key. Cumulative times are 0, 0, 1000, 899500,
// 899999, 900000 and 1500000 ms. At 899500 ms half a second is left and maxAge reads 0 s, so
// freshness is expected in whole seconds, rounded down. At exactly 900000 ms the entry is expired.
// Its replacement is then 600 s old at the end, which leaves 300 s.
TEST(ForecastCache, KeepsAnAnswerAQuarterOfAnHourAndCountsItsFreshnessDown) {
  struct Step {
    std::chrono::milliseconds advance;
    const char* body;
    std::chrono::seconds maxAge;
  };
  const Step steps[] = {
      {0ms, "answer 1", 900s},       // produced
      {0ms, "answer 1", 900s},       // kept, not a second older
      {1000ms, "answer 1", 899s},
      {898500ms, "answer 1", 0s},    // half a second left
      {499ms, "answer 1", 0s},       // a millisecond left
      {1ms, "answer 2", 900s},       // 900 s old: produced again
      {600000ms, "answer 2", 300s},
  };
  weather_test::FakeClock clock;
  ForecastCache cache(clock.Reading());
  CountingProduction production;
  std::chrono::milliseconds elapsed{0};
  for (const Step& step : steps) {
    clock.Advance(step.advance);
    elapsed += step.advance;
    // std::ref makes the cache call this very object, so Calls() sees every production it ran.
    const ForecastCache::Kept kept = cache.Get("f:20001", std::ref(production));
    EXPECT_EQ(kept.response.body, step.body) << "after " << elapsed.count() << " ms";
    EXPECT_EQ(kept.maxAge, step.maxAge) << "after " << elapsed.count() << " ms";
  }
  // One production at the start and one at 900 s; every other ask was served from the kept entry.
  EXPECT_EQ(production.Calls(), 2);
}

// Three keys in turn get answers 1, 2 and 3. Ten seconds on, each key still returns its own first
// answer.
TEST(ForecastCache, KeepsEachKeyApart) {
  weather_test::FakeClock clock;
  ForecastCache cache(clock.Reading());
  CountingProduction production;
  EXPECT_EQ(cache.Get("f:20001", std::ref(production)).response.body, "answer 1");
  EXPECT_EQ(cache.Get("c:20001", std::ref(production)).response.body, "answer 2");
  EXPECT_EQ(cache.Get("f:BRXX0953", std::ref(production)).response.body, "answer 3");
  clock.Advance(10s);
  EXPECT_EQ(cache.Get("c:20001", std::ref(production)).response.body, "answer 2");
  EXPECT_EQ(cache.Get("f:20001", std::ref(production)).response.body, "answer 1");
  EXPECT_EQ(production.Calls(), 3);
}

TEST(ForecastCache, KeepsAFailureHalfAMinute) {
  weather_test::FakeClock clock;
  ForecastCache cache(clock.Reading());
  int calls = 0;
  // Counts its calls, so the test can tell a kept failure from a new attempt.
  const auto failing = [&]() -> GatewayResponse {
    ++calls;
    throw weather::ForecastUnavailable("the forecast service answered 503");
  };
  // ADD_FAILURE runs only if Get returns instead of throwing. The catch checks that the original
  // message comes through.
  const auto expectFailure = [&](const char* when) {
    try {
      cache.Get("f:20001", failing);
      ADD_FAILURE() << when << ": no failure";
    } catch (const weather::ForecastUnavailable& error) {
      EXPECT_STREQ(error.what(), "the forecast service answered 503") << when;
    }
  };
  expectFailure("at first");
  clock.Advance(29s);
  expectFailure("29 s later");
  // Still one call, because the ask at 29 s got the kept failure.
  EXPECT_EQ(calls, 1);

  // Exactly 30 s after the failure, the kept failure is expected to be gone, so a new production
  // runs.
  clock.Advance(1s);
  CountingProduction production;
  const ForecastCache::Kept kept = cache.Get("f:20001", std::ref(production));
  EXPECT_EQ(kept.response.body, "answer 1");
  EXPECT_EQ(kept.maxAge, 900s);
  clock.Advance(1s);
  // The answer kept a second ago shields the failing production, which is not called.
  EXPECT_EQ(cache.Get("f:20001", failing).response.body, "answer 1");
  EXPECT_EQ(calls, 1);
}

// `callers` threads ask for one key; the first production waits until all the others wait for
// it (or, were they not to wait, are done), then answers with `answer` (or throws when `answer`
// is empty).
struct Crowd {
  std::vector<std::string> bodies;  // "failed: <what>" for a caller that got an exception
  std::vector<std::chrono::seconds> maxAges;
  // Read from the atomic counter only after every thread has joined.
  int productions = 0;
};

Crowd AskAtOnce(ForecastCache& cache, int callers, const std::string& answer) {
  std::promise<void> productionStarted;
  std::promise<void> release;
  // Shared so that the production, whichever thread runs it, can wait on one release.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> productions{0};
  std::atomic<int> done{0};
  const auto production = [&]() -> GatewayResponse {
    // Only the first production blocks. Any later one answers at once, so a cache that does not
    // share makes the test fail rather than hang.
    if (++productions == 1) {
      productionStarted.set_value();
      released.wait();
    }
    // An empty answer makes every production throw, so the shared path for failures is tested.
    if (answer.empty()) throw weather::ForecastUnavailable("no answer");
    return {200, "text/xml", answer};
  };
  Crowd crowd;
  crowd.bodies.resize(static_cast<std::size_t>(callers));
  crowd.maxAges.resize(static_cast<std::size_t>(callers));
  const auto ask = [&](int caller) {
    const auto index = static_cast<std::size_t>(caller);
    try {
      const ForecastCache::Kept kept = cache.Get("f:20001", production);
      crowd.bodies[index] = kept.response.body;
      crowd.maxAges[index] = kept.maxAge;
    } catch (const std::exception& error) {
      crowd.bodies[index] = std::string("failed: ") + error.what();
    }
    ++done;
  };
  std::vector<std::thread> threads;
  // Caller 0 starts alone. The others start only once its production is running, so they all find
  // the key already in production.
  threads.emplace_back(ask, 0);
  productionStarted.get_future().wait();
  for (int caller = 1; caller < callers; ++caller) threads.emplace_back(ask, caller);
  while (cache.Waiting() < static_cast<std::size_t>(callers - 1) && done < callers - 1) std::this_thread::yield();
  // Only now does the first production finish, so every other caller's request overlapped it.
  release.set_value();
  for (std::thread& thread : threads) thread.join();
  crowd.productions = productions;
  return crowd;
}

TEST(ForecastCache, CallersAtTheSameTimeShareOneProduction) {
  weather_test::FakeClock clock;
  ForecastCache cache(clock.Reading());
  const Crowd crowd = AskAtOnce(cache, 8, "the answer");
  EXPECT_EQ(crowd.productions, 1);
  for (std::size_t caller = 0; caller < crowd.bodies.size(); ++caller) {
    EXPECT_EQ(crowd.bodies[caller], "the answer") << "caller " << caller;
    EXPECT_EQ(crowd.maxAges[caller], 900s) << "caller " << caller;
  }
  // With every caller returned, none is left counted as waiting.
  EXPECT_EQ(cache.Waiting(), 0u);
}

TEST(ForecastCache, CallersAtTheSameTimeShareOneFailure) {
  weather_test::FakeClock clock;
  ForecastCache cache(clock.Reading());
  const Crowd crowd = AskAtOnce(cache, 8, "");
  EXPECT_EQ(crowd.productions, 1);
  for (std::size_t caller = 0; caller < crowd.bodies.size(); ++caller) {
    EXPECT_EQ(crowd.bodies[caller], "failed: no answer") << "caller " << caller;
  }
  // Half a minute on, the next caller asks again.
  clock.Advance(ForecastCache::kFailureLifetime);
  CountingProduction production;
  EXPECT_EQ(cache.Get("f:20001", std::ref(production)).response.body, "answer 1");
}

// Other keys' old entries are forgotten while one is in production; its callers still get it.
TEST(ForecastCache, AnAnswerInProductionOutlivesTheForgettingOfOldOnes) {
  weather_test::FakeClock clock;
  ForecastCache cache(clock.Reading());
  CountingProduction others;
  // Gives c:20001 an entry at time zero, from the first production.
  cache.Get("c:20001", std::ref(others));
  std::promise<void> started;
  std::promise<void> release;
  // This production blocks until released, so f:20001 stays in production while the clock jumps.
  std::thread slow([&] {
    const ForecastCache::Kept kept = cache.Get("f:20001", [&]() -> GatewayResponse {
      started.set_value();
      release.get_future().wait();
      return {200, "text/xml", "slow answer"};
    });
    EXPECT_EQ(kept.response.body, "slow answer");
  });
  started.get_future().wait();
  // Twice the answer lifetime, so the c:20001 entry is long expired.
  clock.Advance(2 * ForecastCache::kAnswerLifetime);
  EXPECT_EQ(cache.Get("f:BRXX0953", std::ref(others)).response.body, "answer 2");  // forgets c:20001
  release.set_value();
  slow.join();
  CountingProduction unused;
  // The clock has not moved since the slow production ended, so its answer is fresh and unused is
  // never called.
  EXPECT_EQ(cache.Get("f:20001", std::ref(unused)).response.body, "slow answer");
  // c:20001 was forgotten, so it is produced again and gets the third answer from the same
  // counter.
  EXPECT_EQ(cache.Get("c:20001", std::ref(others)).response.body, "answer 3");
  EXPECT_EQ(unused.Calls(), 0);
}

}  // namespace
