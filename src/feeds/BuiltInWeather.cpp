/*
 * Answers a weather refresh in-process. A place table is built from two resources, the refresh's
 * HTTP client is wrapped as the gateway's forecast fetcher, and the gateway is asked for the same
 * target the reader sends to a feed host. All of this runs under FetchOrGiveUp, and the answer is
 * read and shown only when that request succeeded.
 */
#include "feeds/BuiltInWeather.h"

#include "feeds/FeedClient.h"
#include "feeds/WeatherFeed.h"
#include "gadgets/TVGW.h"
#include "platform/Resources.h"
#include "platform/TNMHTTP.h"
#include "weather/WeatherGateway.h"

namespace feeds {
namespace {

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

}  // namespace

void ReadBuiltInWeather(platform::TNMHTTP& client, const std::string& forecastApi, const std::string& code,
                        const std::string& unit, TVGW& gadget) {
  const weather::PlaceTable places(platform::FindResource("LocationPlaces"), platform::FindResource("LocationCoords"));
  ClientFetcher fetcher(client);
  const weather::WeatherGateway gateway(places, fetcher, forecastApi);
  std::string document;
  // The same request target the reader sends to a feed host.
  const auto respond = [&] { document = gateway.Respond(WeatherAddress("", code, unit)).body; };
  // On a network failure the gadget is left untouched; an abort is passed on by FetchOrGiveUp, so
  // nothing below it runs.
  if (!FetchOrGiveUp(client, respond)) return;
  ShowWeather(ReadWeatherDocument(document), gadget);
}

}  // namespace feeds
