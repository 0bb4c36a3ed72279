#include "feeds/WeatherHTTP.h"


#include "engine/TVss.h"
#include "feeds/BuiltInWeather.h"
#include "feeds/FeedClient.h"
#include "feeds/NewsFeed.h"
#include "feeds/WeatherFeed.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/Application.h"
#include "platform/Conversions.h"
#include "platform/LocalTime.h"
#include "platform/StandardError.h"
#include "platform/TNMHTTP.h"
#include "weather/WeatherGateway.h"

namespace {

// The wall clock's local time, through the platform's clock.
std::tm SystemLocalTime() {
  const platform::WallTime now = platform::SystemLocalClock().Now();
  std::tm local{};
  local.tm_hour = now.hour;
  local.tm_min = now.minute;
  local.tm_sec = now.second;
  return local;
}

}  // namespace

WeatherHTTP::WeatherHTTP(Application& application, FeedTargets targets)
    : application_(application), targets_(std::move(targets)) {
  if (!targets_.localTime) targets_.localTime = SystemLocalTime;
}

std::shared_ptr<WeatherHTTP> WeatherHTTP::Start(Application& application, FeedTargets targets) {
  auto worker = std::make_shared<WeatherHTTP>(application, std::move(targets));
  // The thread keeps the worker alive and ends by itself: nothing joins it.
  std::thread([worker] { worker->Execute(); }).detach();
  return worker;
}

void WeatherHTTP::Terminate() {
  {
    std::lock_guard lock(mutex_);
    terminated_ = true;
  }
  wake_.notify_all();
}

bool WeatherHTTP::Terminated() const {
  std::lock_guard lock(mutex_);
  return terminated_;
}

void WeatherHTTP::Execute() {
  std::unique_lock lock(mutex_);
  while (!terminated_) {
    refreshDone_ = false;
    // Posted under the lock: once Terminate has returned, nothing more reaches the main thread,
    // which may then take the application down.
    application_.Windows().PostTask([self = shared_from_this()] {
      if (!self->Terminated()) self->UpdateFeeds();
      self->RefreshFinished();
    });
    wake_.wait(lock, [this] { return refreshDone_ || terminated_; });
    if (terminated_) break;
    wake_.wait_for(lock, UntilNextMinute(std::chrono::system_clock::now()), [this] { return terminated_; });
  }
}

std::chrono::milliseconds WeatherHTTP::UntilNextMinute(std::chrono::system_clock::time_point now) {
  // Local minutes change with the clock's (every time zone is whole minutes off UTC). A wait
  // that ends a little early only finds the same minute, and the next wait is a short one.
  const auto next = std::chrono::floor<std::chrono::minutes>(now) + std::chrono::minutes(1);
  return std::chrono::ceil<std::chrono::milliseconds>(next - now) + kAfterMinuteChange;
}

void WeatherHTTP::RefreshFinished() {
  {
    std::lock_guard lock(mutex_);
    refreshDone_ = true;
  }
  wake_.notify_all();
}

void WeatherHTTP::UpdateFeeds() {
  TVGW& gadget = *targets_.weather;
  if (gadget.RefreshCounter == 0) {
    try {
      Refresh();
    } catch (const platform::ESockAborted&) {
      return;  // the run is ending: the rest of this refresh is dropped
    }
    if (Terminated()) return;
    gadget.RefreshCounter = 1;
  }
  const int minute = targets_.localTime().tm_min;
  if (minute != LastMinute) ++gadget.RefreshCounter;
  if (gadget.RefreshCounter > 30) gadget.RefreshCounter = 0;
  LastMinute = minute;
}

bool WeatherHTTP::ConfigureClient() {
  const TVss& engine = *targets_.engine;
  try {
    feeds::ConfigureFeedClient(*targets_.client, engine.GetUseProxy(), engine.GetProxy(), engine.GetPort());
  } catch (const EConvertError& error) {
    if (!portComplained_) platform::LogLine(std::string("proxy port: ") + error.what());
    portComplained_ = true;
    return false;
  }
  return true;
}

void WeatherHTTP::Refresh() {
  if (!ConfigureClient()) return;
  const TVss& engine = *targets_.engine;
  // Each step stands alone: whatever goes wrong in the weather, the news still comes, and the
  // other way round.
  if (engine.GetShowWeather() != 0) {
    RunStep("weather", [&] {
      if (targets_.weatherHost.empty()) {
        feeds::ReadBuiltInWeather(*targets_.client,
                                  targets_.forecastApi.empty() ? weather::WeatherGateway::kDefaultForecastApi
                                                               : targets_.forecastApi,
                                  engine.GetWeatherCode(), engine.GetTDegree(), *targets_.weather);
      } else {
        feeds::ReadWeather(*targets_.client, targets_.weatherHost, engine.GetWeatherCode(), engine.GetTDegree(),
                           *targets_.weather);
      }
    });
  }
  if (Terminated()) return;
  if (engine.GetShowNews() != 0) {
    RunStep("news", [&] {
      feeds::ReadNews(*targets_.client, engine.GetRSS_Url(), *targets_.news, *targets_.newsLink);
    });
  }
}

void WeatherHTTP::RunStep(const char* name, const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::ESockAborted&) {
    throw;  // the run is ending: the rest of this refresh is dropped
  } catch (const std::exception& error) {
    platform::LogLine(std::string(name) + " refresh: " + error.what());
  }
}
