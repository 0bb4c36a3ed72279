#pragma once
// A stand-in for the forecast service on 127.0.0.1: it answers "/v1/forecast" as the test
// tells it to (a recorded answer, an error, garbage, too much, nothing at all), at once or held
// back a while.
#include <chrono>
#include <mutex>
#include <string>

#include "feeds/LocalHttpServer.h"

namespace weather_test {

enum class StandInMode { Answer, Silent, Trickle };

class ForecastStandIn {
 public:
  ForecastStandIn()
      : server_([this](httplib::Server& http, testing_support::LocalHttpServer& self) {
          http.Get("/v1/forecast", [this, &self](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            const StandInMode mode = mode_;
            response.status = status_;
            const std::string body = body_;
            const std::chrono::milliseconds hold = hold_;
            lock.unlock();
            if (!HoldBack(self, hold)) return;
            if (mode == StandInMode::Silent) {
              self.WaitUnlessStopping(std::chrono::seconds(120));
              return;
            }
            if (mode == StandInMode::Trickle) {
              response.set_chunked_content_provider("application/json",
                                                    [&self](std::size_t, httplib::DataSink& sink) {
                                                      if (!self.WaitUnlessStopping(std::chrono::milliseconds(100))) {
                                                        return false;
                                                      }
                                                      return sink.write(" ", 1);
                                                    });
              return;
            }
            response.set_content(body, "application/json");
          });
        }) {}

  void Answer(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    mode_ = StandInMode::Answer;
    body_ = std::move(body);
    status_ = status;
  }
  void Behave(StandInMode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
  }
  // Each answer waits until another request arrives or `upTo` has passed: requests that a
  // client sends at the same time overlap for sure.
  void HoldAnswers(std::chrono::milliseconds upTo) {
    std::lock_guard lock(mutex_);
    hold_ = upTo;
  }

  std::string Base() const { return server_.Url(""); }
  std::vector<testing_support::ReceivedRequest> Requests() const { return server_.Requests(); }

 private:
  // False when the server is shutting down.
  static bool HoldBack(testing_support::LocalHttpServer& self, std::chrono::milliseconds upTo) {
    const std::size_t seen = self.Requests().size();
    constexpr std::chrono::milliseconds kStep{20};
    for (std::chrono::milliseconds waited{0}; waited < upTo && self.Requests().size() == seen; waited += kStep) {
      if (!self.WaitUnlessStopping(kStep)) return false;
    }
    return true;
  }

  std::mutex mutex_;
  StandInMode mode_ = StandInMode::Answer;
  std::chrono::milliseconds hold_{0};
  std::string body_;
  int status_ = 200;
  testing_support::LocalHttpServer server_;
};

// Answers in the service's documented format: current conditions and two days of daily values.
inline std::string RecordedForecast(const std::string& zone, const std::string& abbreviation, const std::string& unit,
                                    double temperature, int wmo, int isDay, const std::string& day1,
                                    const std::string& day2, int wmo1, int wmo2, double max1, double max2,
                                    double min1, double min2) {
  auto n = [](double value) { return std::to_string(value); };
  return "{\"latitude\":38.9,\"longitude\":-77.03,\"generationtime_ms\":0.0667,\"utc_offset_seconds\":-18000,"
         "\"timezone\":\"" + zone + "\",\"timezone_abbreviation\":\"" + abbreviation + "\",\"elevation\":18.0,"
         "\"current_units\":{\"time\":\"iso8601\",\"interval\":\"seconds\",\"temperature_2m\":\"" + unit +
         "\",\"weather_code\":\"wmo code\",\"is_day\":\"\"},"
         "\"current\":{\"time\":\"" + day1 + "T14:15\",\"interval\":900,\"temperature_2m\":" + n(temperature) +
         ",\"weather_code\":" + std::to_string(wmo) + ",\"is_day\":" + std::to_string(isDay) + "},"
         "\"daily_units\":{\"time\":\"iso8601\",\"weather_code\":\"wmo code\",\"temperature_2m_max\":\"" + unit +
         "\",\"temperature_2m_min\":\"" + unit + "\"},"
         "\"daily\":{\"time\":[\"" + day1 + "\",\"" + day2 + "\"],\"weather_code\":[" + std::to_string(wmo1) + "," +
         std::to_string(wmo2) + "],\"temperature_2m_max\":[" + n(max1) + "," + n(max2) +
         "],\"temperature_2m_min\":[" + n(min1) + "," + n(min2) + "]}}";
}

// Washington, DC: overcast at 41.6 °F now, moderate snow tomorrow between 27.5 and 38.4.
inline const std::string kWashington = RecordedForecast("America/New_York", "EST", "\\u00b0F", 41.6, 3, 1,
                                                        "2026-12-12", "2026-12-13", 61, 73, 45.2, 38.4, 33.8, 27.5);

}  // namespace weather_test
