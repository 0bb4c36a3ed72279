/*
 * Turns a request target into a FeedRequest and that into a response. The path must be
 * "/forecastrss", and the query gives the percent-decoded place code and the unit. A code not in
 * the place table gets the unknown-place document without a fetch. A known one is fetched at its
 * coordinates and parsed, and only the fetcher's exception leaves Respond.
 */
#include "weather/WeatherGateway.h"

#include "weather/OpenMeteo.h"
#include "weather/WeatherDocument.h"

namespace weather {
namespace {

constexpr const char* kXmlType = "text/xml;charset=UTF-8";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' is decoded only when two hex digits follow: "a%2Fb" gives "a/b", while "%zz" stays as
    // it is.
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else if (text[i] == '+') {
      decoded += ' ';
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The value of query key `key` ("" when absent; the first one when repeated).
std::string QueryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    const std::size_t equals = pair.find('=');
    // A pair without '=' is all key, so a bare "p" matches and gives "".
    if (pair.substr(0, equals) == key) {
      return equals == std::string_view::npos ? std::string() : PercentDecoded(pair.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace

std::optional<FeedRequest> ReadFeedRequest(std::string_view target) {
  const std::size_t question = target.find('?');
  // The path must match exactly, so "/forecastrss/" gives nothing.
  if (target.substr(0, question) != "/forecastrss") return std::nullopt;
  const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  // Only "c" after decoding selects Celsius; "C" or no u gives Fahrenheit.
  return FeedRequest{QueryValue(query, "p"), QueryValue(query, "u") == "c"};
}

WeatherGateway::WeatherGateway(const PlaceTable& places, ForecastFetcher& fetcher, std::string forecastApi)
    : places_(places), fetcher_(fetcher), forecastApi_(std::move(forecastApi)) {}

GatewayResponse WeatherGateway::Respond(std::string_view target) const {
  const std::optional<FeedRequest> request = ReadFeedRequest(target);
  if (!request) return {404, "text/plain", "Not Found\n"};
  return Respond(*request);
}

GatewayResponse WeatherGateway::Respond(const FeedRequest& request) const {
  const char unitLetter = request.celsius ? 'C' : 'F';
  const std::optional<Place> place = places_.Find(request.code);
  if (!place) return {200, kXmlType, UnknownPlaceDocument(request.code, unitLetter)};
  const std::string answer =
      fetcher_.Fetch(OpenMeteoAddress(forecastApi_, place->latitude, place->longitude, request.celsius));
  return {200, kXmlType, WeatherDocument(place->name, ParseOpenMeteo(answer), unitLetter)};
}

bool WeatherGateway::HasPlace(std::string_view code) const { return places_.Find(code).has_value(); }

}  // namespace weather
