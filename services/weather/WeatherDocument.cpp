#include "weather/WeatherDocument.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "weather/ConditionCodes.h"

namespace weather {
namespace {

constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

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

std::string Whole(double temperature) {
  return std::to_string(std::lround(temperature));
}

struct CalendarDay {
  std::string dayName;   // "Sat"
  std::string dateText;  // "12 Dec 2026"
};

// From "YYYY-MM-DD" (what follows, such as a time, is ignored); empty texts if unreadable.
CalendarDay Calendar(const std::string& isoDate) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  if (std::sscanf(isoDate.c_str(), "%d-%u-%u", &year, &month, &day) != 3) return {};
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  if (!date.ok()) return {};
  const std::chrono::weekday weekday{std::chrono::sys_days(date)};
  return {kDayNames[weekday.c_encoding()],
          std::to_string(day) + " " + kMonthNames[month - 1] + " " + std::to_string(year)};
}

// "Sat, 12 Dec 2026 9:00 am EST" from "2026-12-12T09:00".
std::string ConditionDate(const Forecast& forecast) {
  const CalendarDay day = Calendar(forecast.localTime);
  int hour = 0;
  int minute = 0;
  const auto t = forecast.localTime.find('T');
  if (day.dayName.empty() || t == std::string::npos ||
      std::sscanf(forecast.localTime.c_str() + t + 1, "%d:%d", &hour, &minute) != 2) {
    return forecast.localTime;
  }
  char clock[16];
  std::snprintf(clock, sizeof clock, "%d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, minute, hour < 12 ? "am" : "pm");
  std::string date = day.dayName + ", " + day.dateText + " " + clock;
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

const char kTail[] = "</item>\n</channel>\n</rss>\n";

std::string ForecastElement(const CalendarDay& day, const std::string& low, const std::string& high, int code) {
  return "<yweather:forecast day=\"" + day.dayName + "\" date=\"" + day.dateText + "\" low=\"" + low +
         "\" high=\"" + high + "\" text=\"" + std::string(ConditionText(code)) + "\" code=\"" +
         std::to_string(code) + "\" />\n";
}

}  // namespace

std::string WeatherDocument(const std::string& placeName, const Forecast& forecast, char unitLetter) {
  const int now = ConditionFromWmo(forecast.currentWmo, forecast.isDay);
  const int today = ConditionFromWmo(forecast.today.wmo, true);
  const int tomorrow = ConditionFromWmo(forecast.tomorrow.wmo, true);
  return Head(placeName, unitLetter) + "<title>Conditions for " + Escaped(placeName) + "</title>\n" +
         "<yweather:condition text=\"" + std::string(ConditionText(now)) + "\" code=\"" + std::to_string(now) +
         "\" temp=\"" + Whole(forecast.temperature) + "\" date=\"" + Escaped(ConditionDate(forecast)) + "\" />\n" +
         ForecastElement(Calendar(forecast.today.date), Whole(forecast.today.low), Whole(forecast.today.high), today) +
         ForecastElement(Calendar(forecast.tomorrow.date), Whole(forecast.tomorrow.low),
                         Whole(forecast.tomorrow.high), tomorrow) +
         kTail;
}

std::string UnknownPlaceDocument(const std::string& code, char unitLetter) {
  const std::string na = std::to_string(kConditionNotAvailable);
  return Head("No place with code " + code, unitLetter) + "<title>City not found</title>\n" +
         "<yweather:condition text=\"not available\" code=\"" + na + "\" temp=\"\" date=\"\" />\n" +
         ForecastElement({}, "", "", kConditionNotAvailable) + ForecastElement({}, "", "", kConditionNotAvailable) +
         kTail;
}

}  // namespace weather
