#pragma once
// The feed worker: a thread whose only task is pacing. Over and over it has the main thread
// run UpdateFeeds and waits until that has run; UpdateFeeds counts minute changes of the local
// time and, at the start and after every 30 of them, fetches the weather and the news into the
// gadgets. All network traffic and reading happen on the main thread.
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Application;
class TVss;
class TVGW;
class TVGR;

namespace platform {
class TNMHTTP;
}

// Where a refresh takes its settings and puts its results.
struct FeedTargets {
  TVss* engine = nullptr;        // the settings getters
  TVGW* weather = nullptr;       // holds RefreshCounter too
  TVGR* news = nullptr;
  std::string* newsLink = nullptr;
  platform::TNMHTTP* client = nullptr;
  std::string weatherHost;       // scheme and host of the weather feed; empty: the built-in gateway
  std::string forecastApi = {};  // the built-in gateway's forecast service; empty: its default
  // The local time; replaced by tests.
  std::function<std::tm()> localTime;
};

class WeatherHTTP : public std::enable_shared_from_this<WeatherHTTP> {
 public:
  // How long after a change of the clock's minute the worker has UpdateFeeds run: the minute
  // changes are what it counts, so one call just after each of them counts them all, and the
  // worker (and the main thread) sleep in between. A stop request ends the wait at once.
  static constexpr auto kAfterMinuteChange = std::chrono::milliseconds(200);
  // The wait from `now` until kAfterMinuteChange past the next minute of the clock.
  static std::chrono::milliseconds UntilNextMinute(std::chrono::system_clock::time_point now);

  // Starts the worker running. It frees itself when it ends; the handle only asks it to stop.
  static std::shared_ptr<WeatherHTTP> Start(Application& application, FeedTargets targets);

  // Asks the worker to stop: harmless at any moment, also during a refresh and after the
  // worker has ended; nothing waits for it. A refresh in progress completes.
  void Terminate();
  bool Terminated() const;

  // The refresh decision and, when due, one refresh (main thread).
  void UpdateFeeds();
  int LastMinute = 0;

  WeatherHTTP(Application& application, FeedTargets targets);

 private:
  void Execute();
  void Refresh();
  // Runs one step of a refresh; a failure of it is said on standard error and ends only it.
  static void RunStep(const char* name, const std::function<void()>& step);
  bool ConfigureClient();
  void RefreshFinished();

  Application& application_;
  FeedTargets targets_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool terminated_ = false;
  bool refreshDone_ = false;
  bool portComplained_ = false;
};
