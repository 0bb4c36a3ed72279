/*
 * Memoizes gateway responses by key, so that concurrent and repeated requests share one
 * production. The first caller for a key installs an unsettled entry with a shared future,
 * releases the lock and runs `produce`. Callers that arrive meanwhile wait on that future, and
 * later callers reuse the settled result until it outlives its lifetime, kFailureLifetime for
 * failures and kAnswerLifetime otherwise. Expired entries are swept only when a production
 * settles. A cached failure reaches other callers as ForecastUnavailable with its message, while
 * the producing caller gets its original exception rethrown.
 */
#include "weather/ForecastCache.h"

#include <exception>
#include <utility>

#include "weather/OpenMeteo.h"

namespace weather {

// Returns the response with how many more seconds it stays fresh.
ForecastCache::Kept ForecastCache::Get(const std::string& key, const std::function<GatewayResponse()>& produce) {
  std::unique_lock lock(mutex_);
  const auto now = clock_();
  const auto found = entries_.find(key);
  if (found != entries_.end() && !found->second.settled) {
    // Holding the future, not the entry: the entry may be forgotten before this caller wakes.
    const std::shared_future<Outcome> result = found->second.result;
    // waiting_ counts the callers blocked on a production in progress; Waiting() reads it under
    // the lock.
    ++waiting_;
    lock.unlock();
    result.wait();
    lock.lock();
    --waiting_;
    lock.unlock();
    // A waiter is handed the full answer lifetime, since its result has only just settled.
    return {ResponseOf(result.get()), kAnswerLifetime};
  }
  if (found != entries_.end()) {
    const Entry& entry = found->second;
    const auto age = now - *entry.settled;
    if (age < Lifetime(entry)) {
      // For a failed entry ResponseOf throws before the remaining time is used. Otherwise the time
      // left is the lifetime minus the age, for example 100 s old under a 600 s lifetime leaves
      // 500 s.
      return {ResponseOf(entry.result.get()), std::chrono::duration_cast<std::chrono::seconds>(kAnswerLifetime - age)};
    }
  }

  // This caller produces. An entry in production is never forgotten nor replaced, so `entry`
  // stays valid while the lock is let go.
  std::promise<Outcome> promise;
  // Reuses the slot of an expired entry or creates a new one; the assignment replaces any stale
  // settled result.
  Entry& entry = entries_[key];
  entry = Entry{promise.get_future().share(), std::nullopt, false};
  lock.unlock();
  GatewayResponse response;
  std::exception_ptr failure;
  std::string failureText;
  try {
    response = produce();
  } catch (const std::exception& error) {
    failure = std::current_exception();
    failureText = error.what();
  } catch (...) {
    failure = std::current_exception();
    failureText = "the forecast could not be made";
  }
  lock.lock();
  const auto settled = clock_();
  // The entry being produced still has no settle time, so the sweep cannot erase it and `entry`
  // stays valid.
  ForgetExpired(settled);
  entry.settled = settled;
  entry.failed = failure != nullptr;
  if (failure) {
    // The promise is fulfilled before the rethrow, so waiters wake and see the failure text.
    promise.set_value(Outcome{{}, std::move(failureText)});
    std::rethrow_exception(failure);
  }
  promise.set_value(Outcome{response, std::nullopt});
  return {std::move(response), kAnswerLifetime};
}

std::size_t ForecastCache::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

void ForecastCache::ForgetExpired(std::chrono::steady_clock::time_point now) {
  std::erase_if(entries_, [&](const auto& keyed) {
    const Entry& entry = keyed.second;
    return entry.settled && now - *entry.settled >= Lifetime(entry);
  });
}

// Turns a cached failure into ForecastUnavailable carrying the producer's message.
const GatewayResponse& ForecastCache::ResponseOf(const Outcome& outcome) {
  if (outcome.failure) throw ForecastUnavailable(*outcome.failure);
  return outcome.response;
}

std::chrono::seconds ForecastCache::Lifetime(const Entry& entry) {
  return entry.failed ? kFailureLifetime : kAnswerLifetime;
}

}  // namespace weather
