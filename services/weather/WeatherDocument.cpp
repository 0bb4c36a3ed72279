/*
 * Builds the feed document as text. Head writes the declaration, channel title, description and
 * unit, the caller adds the item's title, and Conditions adds the current condition, the two day
 * forecasts and the closing tags. A missing temperature becomes "NA", a missing condition the
 * not-available code and an unreadable date empty attributes, so a forecast with no values still
 * gives a complete document.
 */
#include "weather/WeatherDocument.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "weather/ConditionCodes.h"

namespace weather {
namespace {

// Indexed by weekday::c_encoding(), which counts Sunday as 0.
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Replaces the five characters XML reserves. It is applied to titles and the condition date; the
// other attribute texts are inserted as they are.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Whole degrees, or "NA" where the forecast held no temperature.
std::string Whole(const std::optional<double>& temperature) {
  // lround rounds halves away from zero: 21.5 gives "22" and -0.5 gives "-1".
  return temperature ? std::to_string(std::lround(*temperature)) : std::string("NA");
}

// The condition code for a WMO code; without a day flag only a condition that looks the same by
// day and by night can be given.
int Condition(const std::optional<int>& wmo, const std::optional<bool>& isDay) {
  if (!wmo) return kConditionNotAvailable;
  // Without a day flag, a code whose day and night conditions differ gives the not-available code.
  if (isDay) return ConditionFromWmo(*wmo, *isDay);
  const int byDay = ConditionFromWmo(*wmo, true);
  return byDay == ConditionFromWmo(*wmo, false) ? byDay : kConditionNotAvailable;
}

// A field of exactly `digits` decimal digits at the start of `text`, which is consumed.
std::optional<unsigned> Digits(std::string_view& text, std::size_t digits) {
  unsigned value = 0;
  // On failure nothing is consumed, so the text is left unchanged.
  if (text.size() < digits) return std::nullopt;
  for (std::size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  text.remove_prefix(digits);
  return value;
}

bool Consume(std::string_view& text, char expected) {
  if (text.empty() || text.front() != expected) return false;
  text.remove_prefix(1);
  return true;
}

struct CalendarDay {
  std::string dayName;   // "Sat"
  std::string dateText;  // "12 Dec 2026"
};

// From "YYYY-MM-DD" (what follows, such as a time, is ignored); empty texts if unreadable.
CalendarDay Calendar(std::string_view isoDate) {
  const auto year = Digits(isoDate, 4);
  if (!year || !Consume(isoDate, '-')) return {};
  const auto month = Digits(isoDate, 2);
  if (!month || !Consume(isoDate, '-')) return {};
  const auto day = Digits(isoDate, 2);
  if (!day) return {};
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)), std::chrono::month(*month),
                                         std::chrono::day(*day)};
  // ok() rejects dates the digit reads accept, such as "2026-02-30" or month 13; this also keeps
  // the month index below within 0 to 11.
  if (!date.ok()) return {};
  const std::chrono::weekday weekday{std::chrono::sys_days(date)};
  // "2026-12-12" gives "Sat" and "12 Dec 2026"; the day has no leading zero, so "2026-12-05" gives
  // "5 Dec 2026".
  return {kDayNames[weekday.c_encoding()],
          std::to_string(*day) + " " + kMonthNames[*month - 1] + " " + std::to_string(*year)};
}

// "Sat, 12 Dec 2026 9:00 am EST" from "2026-12-12T09:00"; empty if unreadable.
std::string ConditionDate(const Forecast& forecast) {
  const CalendarDay day = Calendar(forecast.localTime);
  std::string_view clock = forecast.localTime;
  const std::size_t t = clock.find('T');
  // Calendar has already read the date part; the time starts after the 'T'.
  if (day.dayName.empty() || t == std::string_view::npos) return {};
  clock.remove_prefix(t + 1);
  const auto hour = Digits(clock, 2);
  if (!hour || *hour > 23 || !Consume(clock, ':')) return {};
  const auto minute = Digits(clock, 2);
  if (!minute || *minute > 59) return {};
  char text[16];
  // Hour 0 prints "12:00 am", 9 "9:00 am", 12 "12:00 pm" and 13 "1:00 pm"; the longest, "12:59
  // pm", fits the buffer.
  std::snprintf(text, sizeof text, "%u:%02u %s", *hour % 12 == 0 ? 12 : *hour % 12, *minute, *hour < 12 ? "am" : "pm");
  std::string date = day.dayName + ", " + day.dateText + " " + text;
  if (!forecast.zoneAbbreviation.empty()) date += " " + forecast.zoneAbbreviation;
  return date;
}

std::string Head(const std::string& title, char unitLetter) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n") +
         "<rss version=\"2.0\" xmlns:yweather=\"http://xml.weather.yahoo.com/ns/rss/1.0\">\n"
         "<channel>\n"
         "<title>Lagoonia Weather - " + Escaped(title) + "</title>\n"
         "<description>Weather for " + Escaped(title) + "</description>\n"
         "<yweather:units temperature=\"" + unitLetter + "\"/>\n"
         "<item>\n";
}

// Closes the item, channel and rss elements Head opens.
const char kTail[] = "</item>\n</channel>\n</rss>\n";

std::string ForecastElement(const Forecast::Day& forecastDay) {
  const CalendarDay day = Calendar(forecastDay.date);
  // Day forecasts carry no day flag, so codes are mapped as by day.
  const int code = Condition(forecastDay.wmo, true);
  return "<yweather:forecast day=\"" + day.dayName + "\" date=\"" + day.dateText + "\" low=\"" +
         Whole(forecastDay.low) + "\" high=\"" + Whole(forecastDay.high) + "\" text=\"" +
         std::string(ConditionText(code)) + "\" code=\"" + std::to_string(code) + "\" />\n";
}

// The item's condition and its two forecasts, followed by the end of the document.
std::string Conditions(const Forecast& forecast) {
  const int now = Condition(forecast.currentWmo, forecast.isDay);
  return "<yweather:condition text=\"" + std::string(ConditionText(now)) + "\" code=\"" + std::to_string(now) +
         "\" temp=\"" + Whole(forecast.temperature) + "\" date=\"" + Escaped(ConditionDate(forecast)) + "\" />\n" +
         ForecastElement(forecast.today) + ForecastElement(forecast.tomorrow) + kTail;
}

}  // namespace

std::string WeatherDocument(const std::string& placeName, const Forecast& forecast, char unitLetter) {
  return Head(placeName, unitLetter) + "<title>Conditions for " + Escaped(placeName) + "</title>\n" +
         Conditions(forecast);
}

std::string UnknownPlaceDocument(const std::string& code, char unitLetter) {
  // The code appears in the channel title, escaped by Head.
  return Head("No place with code " + code, unitLetter) + "<title>City not found</title>\n" + Conditions(Forecast{});
}

}  // namespace weather
