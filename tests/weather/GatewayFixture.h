#pragma once
// The weather gateway of the program (its forecast requests made with the program's HTTP
// client) against a stand-in forecast service.
#include <gtest/gtest.h>

#include <string>

#include "ForecastStandIn.h"
#include "platform/Resources.h"
#include "platform/TNMHTTP.h"
#include "weather/PlaceTable.h"
#include "weather/WeatherGateway.h"

namespace weather_test {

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

}  // namespace weather_test
