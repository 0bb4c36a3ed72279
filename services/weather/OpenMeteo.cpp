#include "weather/OpenMeteo.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace weather {
namespace {

using nlohmann::json;

const json& Member(const json& object, const char* name) {
  if (!object.is_object() || !object.contains(name)) {
    throw ForecastUnavailable(std::string("the forecast lacks ") + name);
  }
  return object.at(name);
}

double Number(const json& value, const char* what) {
  if (!value.is_number()) throw ForecastUnavailable(std::string("the forecast's ") + what + " is not a number");
  return value.get<double>();
}

int Integer(const json& value, const char* what) {
  if (!value.is_number_integer()) throw ForecastUnavailable(std::string("the forecast's ") + what + " is not a whole number");
  return value.get<int>();
}

std::string Text(const json& value, const char* what) {
  if (!value.is_string()) throw ForecastUnavailable(std::string("the forecast's ") + what + " is not a text");
  return value.get<std::string>();
}

const json& Element(const json& array, std::size_t index, const char* what) {
  if (!array.is_array() || array.size() <= index) {
    throw ForecastUnavailable(std::string("the forecast's ") + what + " has too few days");
  }
  return array.at(index);
}

Forecast::Day ReadDay(const json& daily, std::size_t index) {
  Forecast::Day day;
  day.date = Text(Element(Member(daily, "time"), index, "time"), "date");
  day.high = Number(Element(Member(daily, "temperature_2m_max"), index, "maximum"), "maximum");
  day.low = Number(Element(Member(daily, "temperature_2m_min"), index, "minimum"), "minimum");
  day.wmo = Integer(Element(Member(daily, "weather_code"), index, "weather code"), "weather code");
  return day;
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
  if (document.is_discarded()) throw ForecastUnavailable("the forecast is not JSON");
  if (document.is_object() && document.value("error", false)) {
    throw ForecastUnavailable("the forecast service refused: " + document.value("reason", std::string()));
  }
  Forecast forecast;
  const json& current = Member(document, "current");
  forecast.localTime = Text(Member(current, "time"), "time");
  forecast.temperature = Number(Member(current, "temperature_2m"), "temperature");
  forecast.currentWmo = Integer(Member(current, "weather_code"), "weather code");
  forecast.isDay = Integer(Member(current, "is_day"), "day flag") != 0;
  const auto abbreviation = document.find("timezone_abbreviation");
  if (abbreviation != document.end() && abbreviation->is_string()) forecast.zoneAbbreviation = *abbreviation;
  const json& daily = Member(document, "daily");
  forecast.today = ReadDay(daily, 0);
  forecast.tomorrow = ReadDay(daily, 1);
  return forecast;
}

}  // namespace weather
