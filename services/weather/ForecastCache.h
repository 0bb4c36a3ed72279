#pragma once
// The stand-alone service's memory of its weather documents, so that the forecast service is
// asked once per place and unit in a quarter of an hour however many users ask the same.
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "weather/WeatherGateway.h"

namespace weather {

class ForecastCache {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Forecasts change slowly; the screensaver itself refreshes every half hour.
  static constexpr std::chrono::seconds kAnswerLifetime{900};
  // A failure is kept briefly: a burst of requests while the forecast service is down asks it
  // once, and a refresh half a minute later asks again.
  static constexpr std::chrono::seconds kFailureLifetime{30};

  explicit ForecastCache(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

  struct Kept {
    GatewayResponse response;
    std::chrono::seconds maxAge;  // how much longer a cache in front may keep it
  };

  // The answer kept for `key` while it is younger than kAnswerLifetime. Otherwise `produce` is
  // called and its answer kept, with the full lifetime as maxAge. Callers for the same key that
  // come while `produce` runs wait for its result instead of calling their own. When `produce`
  // throws, its caller gets that exception, and those waiting and those that come within
  // kFailureLifetime a ForecastUnavailable with its message (an exception object of their own:
  // one object is never handled on several threads). Safe from several threads; `produce` runs
  // without the cache's lock held.
  Kept Get(const std::string& key, const std::function<GatewayResponse()>& produce);

  // How many callers are waiting for an answer that another caller is producing.
  std::size_t Waiting() const;

 private:
  struct Outcome {
    GatewayResponse response;
    std::optional<std::string> failure;  // the message of a failed production
  };
  struct Entry {
    std::shared_future<Outcome> result;
    std::optional<std::chrono::steady_clock::time_point> settled;  // empty while produced
    bool failed = false;
  };

  // Forgets the entries whose lifetime has passed, so that the map holds only recent places.
  void ForgetExpired(std::chrono::steady_clock::time_point now);
  static std::chrono::seconds Lifetime(const Entry& entry);
  // The outcome's response; throws ForecastUnavailable for a failure.
  static const GatewayResponse& ResponseOf(const Outcome& outcome);

  Clock clock_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::size_t waiting_ = 0;
};

}  // namespace weather
