#include "weather/OpenMeteo.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace weather {
namespace {

using nlohmann::json;

// Every reader takes a value that may be absent (nullptr) and gives nothing for anything it
// does not expect, so that one odd member spoils only its own value.

const json* Member(const json* object, const char* name) {
  if (object == nullptr || !object->is_object()) return nullptr;
  const auto found = object->find(name);
  return found == object->end() ? nullptr : &*found;
}

const json* Element(const json* array, std::size_t index) {
  if (array == nullptr || !array->is_array() || array->size() <= index) return nullptr;
  return &(*array)[index];
}

// Booleans are not numbers here, although JSON libraries may convert them.
std::optional<double> Number(const json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<double> Temperature(const json* value) {
  const std::optional<double> degrees = Number(value);
  // Written so that NaN fails too.
  if (!degrees || !(*degrees >= kLowestTemperature && *degrees <= kHighestTemperature)) return std::nullopt;
  return degrees;
}

std::optional<int> WmoCode(const json* value) {
  const std::optional<double> code = Number(value);
  if (!code || !(*code >= 0 && *code <= 99) || *code != std::floor(*code)) return std::nullopt;
  return static_cast<int>(*code);
}

std::optional<bool> DayFlag(const json* value) {
  if (value != nullptr && value->is_boolean()) return value->get<bool>();
  const std::optional<double> flag = Number(value);
  if (flag == 0.0) return false;
  if (flag == 1.0) return true;
  return std::nullopt;
}

std::string Text(const json* value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// A zone's abbreviation is short and printable ("EST", "GMT+5:30"); anything else is dropped.
std::string ZoneAbbreviation(const json* value) {
  std::string text = Text(value);
  constexpr std::size_t kLongest = 16;
  if (text.size() > kLongest) return {};
  for (const char c : text) {
    if (c <= ' ' || c > '~') return {};
  }
  return text;
}

Forecast::Day ReadDay(const json* daily, std::size_t index) {
  Forecast::Day day;
  day.date = Text(Element(Member(daily, "time"), index));
  day.high = Temperature(Element(Member(daily, "temperature_2m_max"), index));
  day.low = Temperature(Element(Member(daily, "temperature_2m_min"), index));
  day.wmo = WmoCode(Element(Member(daily, "weather_code"), index));
  return day;
}

// The service's refusal: {"error":true,"reason":"..."}. Any "error" but false or null counts, so
// that an answer which says it failed is never read for values.
bool IsErrorAnswer(const json& document) {
  const json* error = Member(&document, "error");
  return error != nullptr && !error->is_null() && *error != false;
}

std::string Coordinate(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", degrees);
  return text;
}

}  // namespace

std::string OpenMeteoAddress(const std::string& base, double latitude, double longitude, bool celsius) {
  return base + "/v1/forecast?latitude=" + Coordinate(latitude) + "&longitude=" + Coordinate(longitude) +
         "&current=temperature_2m,weather_code,is_day" +
         "&daily=weather_code,temperature_2m_max,temperature_2m_min" +
         "&temperature_unit=" + (celsius ? "celsius" : "fahrenheit") + "&timezone=auto&forecast_days=2";
}

Forecast ParseOpenMeteo(const std::string& text) {
  const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || IsErrorAnswer(document)) return {};
  Forecast forecast;
  const json* current = Member(&document, "current");
  forecast.localTime = Text(Member(current, "time"));
  forecast.temperature = Temperature(Member(current, "temperature_2m"));
  forecast.currentWmo = WmoCode(Member(current, "weather_code"));
  forecast.isDay = DayFlag(Member(current, "is_day"));
  forecast.zoneAbbreviation = ZoneAbbreviation(Member(&document, "timezone_abbreviation"));
  const json* daily = Member(&document, "daily");
  forecast.today = ReadDay(daily, 0);
  forecast.tomorrow = ReadDay(daily, 1);
  return forecast;
}

}  // namespace weather
