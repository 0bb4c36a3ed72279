// Forecast answers that are not what the gateway expects: each gives a well-formed document in
// which every value that cannot be read is "NA" or 3200 and every readable one stays, never a
// made-up value and never an exception.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "GatewayFixture.h"
#include "feeds/WeatherFeed.h"

namespace {

using weather_test::Gateway;
using weather_test::kWashington;

// Mirrors the five values that feeds::WeatherReading exposes, so each case's expected outcome can
// be written as one brace literal.
struct Reading {
  int todayCode;
  std::string todayNow;
  int tomorrowCode;
  std::string tomorrowLow;
  std::string tomorrowHi;
};

// Nothing readable: both codes 3200 and all three temperatures "NA".
const Reading kNothing{3200, "NA", 3200, "NA", "NA"};
// What kWashington reads as when untouched: code 26 with 41.6 rounded to "42", then tomorrow code
// 16 with a low of 28 and a high of 38.
const Reading kWashingtonReading{26, "42", 16, "28", "38"};

// Each field is checked on its own, so a failure names the field that differs together with the
// case label.
void ExpectReading(const std::string& document, const Reading& expected, const std::string& label) {
  const feeds::WeatherReading reading = feeds::ReadWeatherDocument(document);
  EXPECT_EQ(reading.todayCode, expected.todayCode) << label;
  EXPECT_EQ(reading.todayNow, expected.todayNow) << label;
  EXPECT_EQ(reading.tomorrowCode, expected.tomorrowCode) << label;
  EXPECT_EQ(reading.tomorrowLow, expected.tomorrowLow) << label;
  EXPECT_EQ(reading.tomorrowHi, expected.tomorrowHi) << label;
}

std::size_t Occurrences(const std::string& document, const std::string& text) {
  std::size_t count = 0;
  // The search restarts at at + 1, not after the whole match, so overlapping occurrences count;
  // "aa" in "aaa" counts 2.
  for (std::size_t at = document.find(text); at != std::string::npos; at = document.find(text, at + 1)) ++count;
  return count;
}

// The first group of each match of `attribute`.
std::vector<std::string> AttributeValues(const std::string& document, const std::regex& attribute) {
  std::vector<std::string> values;
  for (auto match = std::sregex_iterator(document.begin(), document.end(), attribute); match != std::sregex_iterator();
       ++match) {
    values.push_back((*match)[1]);
  }
  return values;
}

// The whole document, one condition and two forecasts, each temperature "NA" or whole degrees
// that the air can have, each code a published one.
void ExpectWellFormed(const std::string& document, const std::string& label) {
  // The exact prolog and ending catch a document that was cut short or has text after the closing
  // </rss>.
  EXPECT_TRUE(document.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<rss ")) << label;
  EXPECT_TRUE(document.ends_with("</item>\n</channel>\n</rss>\n")) << label;
  EXPECT_EQ(Occurrences(document, "<yweather:condition "), 1u) << label << document;
  EXPECT_EQ(Occurrences(document, "<yweather:forecast "), 2u) << label << document;
  // The leading space keeps the match to attributes named exactly temp, low or high, not longer
  // names that end in them.
  static const std::regex kTemperatureAttribute(" (?:temp|low|high)=\"([^\"]*)\"");
  // An optional minus, then 0 or up to three digits with no leading zero: "-0" and "150" pass,
  // while "042", "4.2" and "1e3" fail.
  static const std::regex kWholeDegrees("-?(0|[1-9][0-9]{0,2})");
  const auto temperatures = AttributeValues(document, kTemperatureAttribute);
  // Five in total: the condition's temp, plus the low and high of each of the two forecasts.
  EXPECT_EQ(temperatures.size(), 5u) << label << document;
  for (const std::string& temperature : temperatures) {
    const bool whole = std::regex_match(temperature, kWholeDegrees);
    // The && short-circuits, so stoi only ever sees text that matched kWholeDegrees (at most four
    // characters) and cannot throw. The bound then turns down, for example, "999".
    EXPECT_TRUE(temperature == "NA" || (whole && std::abs(std::stoi(temperature)) <= 150))
        << label << ": temperature " << temperature;
  }
  static const std::regex kCodeAttribute(" code=\"([^\"]*)\"");
  // regex_match needs the whole string to fit one alternative, so only 0–9, 10–39, 40–47 and 3200
  // pass; "48", "07" and "320" fail.
  static const std::regex kPublishedCode("[0-9]|[1-3][0-9]|4[0-7]|3200");
  const auto codes = AttributeValues(document, kCodeAttribute);
  // Three codes: one on the condition and one on each forecast.
  EXPECT_EQ(codes.size(), 3u) << label << document;
  for (const std::string& code : codes) {
    EXPECT_TRUE(std::regex_match(code, kPublishedCode)) << label << ": code " << code;
  }
}

// `body` with its only `from` replaced by `to`.
std::string Edited(std::string body, const std::string& from, const std::string& to) {
  const std::size_t at = body.find(from);
  // A missing or repeated `from` is reported and the body comes back unchanged, so a case built on
  // a mistaken edit fails loudly instead of quietly testing the untouched answer.
  if (at == std::string::npos || body.find(from, at + 1) != std::string::npos) {
    ADD_FAILURE() << "the recorded answer does not hold exactly one " << from;
    return body;
  }
  // replace edits body in place and returns a reference to it, which is then copied out as the
  // result.
  return body.replace(at, from.size(), to);
}

// kWashington with the value of its member object `name` ({...} without braces inside) replaced.
std::string WithMember(const std::string& name, const std::string& value) {
  const std::string opening = "\"" + name + "\":{";
  // When the name is absent, start is npos and the brace search from npos also gives npos, so both
  // fall into the single failure branch below.
  const std::size_t start = kWashington.find(opening);
  // Takes the first '}' after the opening, so a member object with nested braces would be cut at
  // its inner brace.
  const std::size_t end = kWashington.find('}', start);
  if (start == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "the recorded answer has no " << name;
    return kWashington;
  }
  // Replaces everything from the member's quoted name through its closing brace;
  // WithMember("current", "null") leaves "current":null in place of the object.
  return kWashington.substr(0, start) + "\"" + name + "\":" + value + kWashington.substr(end + 1);
}

// The recorded current conditions: "temperature_2m":41.600000,"weather_code":3,"is_day":1.
std::string WithCurrent(const std::string& temperature, const std::string& code, const std::string& isDay) {
  // isDay carries its own leading comma, so passing "" removes the is_day member entirely, as the
  // no-day-flag cases need.
  return Edited(kWashington, "\"temperature_2m\":41.600000,\"weather_code\":3,\"is_day\":1",
                "\"temperature_2m\":" + temperature + ",\"weather_code\":" + code + isDay);
}

// Keeps the recorded code and day flag, so only the temperature varies.
std::string WithTemperature(const std::string& temperature) { return WithCurrent(temperature, "3", ",\"is_day\":1"); }
// Keeps a temperature of 41.6 and the day flag, so only the weather code varies.
std::string WithWeatherCode(const std::string& code) { return WithCurrent("41.6", code, ",\"is_day\":1"); }

struct Unreadable {
  const char* name;
  std::string body;
  Reading expected;
};

std::vector<Unreadable> UnreadableAnswers() {
  // Each of these four expects one part unreadable while every other value stays as kWashington
  // reads.
  const Reading noToday{3200, "NA", 16, "28", "38"};
  const Reading noTemperature{26, "NA", 16, "28", "38"};
  const Reading noTodayCode{3200, "42", 16, "28", "38"};
  const Reading noTomorrow{26, "42", 3200, "NA", "NA"};
  // The boundary cases pin down rounding and range. 1e400 overflows any double, so the whole
  // answer fails to parse and nothing is read, while 1e300 parses and only its temperature is
  // refused. 150 is kept, -149.6 rounds to "-150", -0.4 gives "0" rather than "-0", and 150.5 is
  // out of range.
  return {
      // Nothing to read at all.
      {"empty body", "", kNothing},
      {"an HTML error page", "<html>Bad Gateway</html>", kNothing},
      {"JSON cut short", kWashington.substr(0, kWashington.size() / 2), kNothing},
      {"a number too large for any floating point", WithTemperature("1e400"), kNothing},
      {"a JSON array", "[1,2]", kNothing},
      {"a JSON text", "\"sunny\"", kNothing},
      {"JSON null", "null", kNothing},
      {"the service's error object", "{\"error\":true,\"reason\":\"Latitude must be in range of -90 to 90\"}", kNothing},
      {"an error member that is not a boolean", "{\"error\":\"yes\",\"reason\":7}", kNothing},
      {"an error object with a reason that is not a text", "{\"error\":true,\"reason\":{}}", kNothing},
      {"an error object beside values", Edited(kWashington, "{\"latitude\"", "{\"error\":true,\"latitude\""), kNothing},
      {"an error member of false beside values", Edited(kWashington, "{\"latitude\"", "{\"error\":false,\"latitude\""),
       kWashingtonReading},
      // The current conditions.
      {"no current conditions", WithMember("current", "null"), noToday},
      {"current conditions as a list", WithMember("current", "[41.6,3,1]"), noToday},
      {"temperature as a word", WithTemperature("\"hot\""), noTemperature},
      {"temperature as a text of digits", WithTemperature("\"41.6\""), noTemperature},
      {"temperature null", WithTemperature("null"), noTemperature},
      {"temperature true", WithTemperature("true"), noTemperature},
      {"temperature above 150", WithTemperature("150.5"), noTemperature},
      {"temperature below -150", WithTemperature("-151"), noTemperature},
      {"temperature of 1e300", WithTemperature("1e300"), noTemperature},
      {"temperature beyond 64-bit integers", WithTemperature("123456789012345678901234567890"), noTemperature},
      {"temperature of 150", WithTemperature("150"), {26, "150", 16, "28", "38"}},
      {"temperature of -149.6", WithTemperature("-149.6"), {26, "-150", 16, "28", "38"}},
      {"temperature of -0.4", WithTemperature("-0.4"), {26, "0", 16, "28", "38"}},
      {"weather code beyond 32 bits", WithWeatherCode("4294967299"), noTodayCode},
      {"weather code beyond 64 bits", WithWeatherCode("18446744073709551619"), noTodayCode},
      {"weather code with a fraction", WithWeatherCode("3.5"), noTodayCode},
      {"weather code as a text", WithWeatherCode("\"3\""), noTodayCode},
      {"weather code below 0", WithWeatherCode("-1"), noTodayCode},
      {"weather code not in the table", WithWeatherCode("42"), noTodayCode},
      {"weather code null", WithWeatherCode("null"), noTodayCode},
      // Clear skies look different by night: without a readable day flag there is no picture.
      {"clear sky without a day flag", WithCurrent("41.6", "0", ""), noTodayCode},
      {"clear sky with a day flag of 2", WithCurrent("41.6", "0", ",\"is_day\":2"), noTodayCode},
      {"clear sky with a day flag as a text", WithCurrent("41.6", "0", ",\"is_day\":\"1\""), noTodayCode},
      {"clear sky at night", WithCurrent("41.6", "0", ",\"is_day\":0"), {31, "42", 16, "28", "38"}},
      {"overcast without a day flag", WithCurrent("41.6", "3", ""), kWashingtonReading},
      // The daily values.
      {"no daily values", WithMember("daily", "null"), noTomorrow},
      {"daily values of today only",
       Edited(Edited(Edited(kWashington, ",73]", "]"), ",38.400000]", "]"), ",27.500000]", "]"), noTomorrow},
      {"daily minimums as a text", Edited(kWashington, "[33.800000,27.500000]", "\"33.8,27.5\""),
       {26, "42", 16, "NA", "38"}},
      {"tomorrow's maximum null", Edited(kWashington, ",38.400000]", ",null]"), {26, "42", 16, "28", "NA"}},
      {"tomorrow's weather code as an object", Edited(kWashington, ",73]", ",{}]"), {26, "42", 3200, "28", "38"}},
      {"tomorrow's date missing", Edited(kWashington, ",\"2026-12-13\"]", "]"), kWashingtonReading},
  };
}

// An answer whose only member is an unreadable temperature has nothing else to show either, and
// gives exactly one request.
TEST_F(Gateway, AnAnswerWithATemperatureOfHotIsNotAvailable) {
  standIn.Answer("{\"current\": {\"temperature_2m\": \"hot\"}}");
  const std::string document = Document("/forecastrss?p=20001&u=f");
  ExpectWellFormed(document, "hot");
  ExpectReading(document, kNothing, "hot");
  EXPECT_EQ(standIn.Requests().size(), 1u);
}

TEST_F(Gateway, EachUnreadableValueIsNotAvailableAndTheReadableOnesStay) {
  // Every case goes through the same fixture in turn, with only the answer body changing between
  // them.
  for (const Unreadable& answer : UnreadableAnswers()) {
    standIn.Answer(answer.body);
    std::string document;
    // EXPECT_NO_THROW lets the loop go on after a throw, so every case is reported. A thrown case
    // leaves document empty, and the well-formed checks below fail for it as well.
    EXPECT_NO_THROW(document = Document("/forecastrss?p=20001&u=f")) << answer.name;
    ExpectWellFormed(document, answer.name);
    ExpectReading(document, answer.expected, answer.name);
  }
}

TEST_F(Gateway, UnreadableDatesAndZonesAreLeftOut) {
  struct Case {
    const char* name;
    std::string body;
    std::string conditionDate;
    std::string tomorrow;
  };
  // How the recorded tomorrow appears in the forecast element.
  const std::string kTomorrow = "day=\"Sun\" date=\"13 Dec 2026\"";
  // An unreadable date leaves both day and date present but empty, rather than dropping the
  // attributes.
  const std::string kNoDay = "day=\"\" date=\"\"";
  const Case cases[] = {
      {"as recorded", kWashington, "Sat, 12 Dec 2026 2:15 pm EST", kTomorrow},
      {"a month beyond the calendar", Edited(kWashington, "\"2026-12-13\"]", "\"2026-257-13\"]"),
       "Sat, 12 Dec 2026 2:15 pm EST", kNoDay},
      {"a month of 13", Edited(kWashington, "\"2026-12-13\"]", "\"2026-13-13\"]"), "Sat, 12 Dec 2026 2:15 pm EST",
       kNoDay},
      {"the 31st of November", Edited(kWashington, "\"2026-12-13\"]", "\"2026-11-31\"]"),
       "Sat, 12 Dec 2026 2:15 pm EST", kNoDay},
      {"a date as a number", Edited(kWashington, "\"2026-12-13\"]", "20261213]"), "Sat, 12 Dec 2026 2:15 pm EST",
       kNoDay},
      {"hour 25", Edited(kWashington, "T14:15", "T25:15"), "", kTomorrow},
      {"minute 60", Edited(kWashington, "T14:15", "T14:60"), "", kTomorrow},
      {"no time of day", Edited(kWashington, "T14:15", ""), "", kTomorrow},
      {"a negative hour", Edited(kWashington, "T14:15", "T-3:15"), "", kTomorrow},
      {"a zone with a terminal control", Edited(kWashington, "\"EST\"", "\"E\\u001b[2J\""), "Sat, 12 Dec 2026 2:15 pm",
       kTomorrow},
      {"a zone of 17 letters", Edited(kWashington, "\"EST\"", "\"ABCDEFGHIJKLMNOPQ\""), "Sat, 12 Dec 2026 2:15 pm",
       kTomorrow},
      {"a zone that is a number", Edited(kWashington, "\"EST\"", "5"), "Sat, 12 Dec 2026 2:15 pm", kTomorrow},
  };
  for (const Case& c : cases) {
    standIn.Answer(c.body);
    const std::string document = Document("/forecastrss?p=20001&u=f");
    // The expected text sits between temp="42" and the element's end, so any extra text in the
    // date fails the match. An unreadable time empties the whole date, while an unreadable zone
    // drops only the zone.
    EXPECT_NE(document.find("temp=\"42\" date=\"" + c.conditionDate + "\" />"), std::string::npos)
        << c.name << "\n" << document;
    // Tomorrow's day and date sit directly before the low of 28, so the forecast found here is
    // tomorrow's and not today's.
    EXPECT_NE(document.find("<yweather:forecast " + c.tomorrow + " low=\"28\""), std::string::npos)
        << c.name << "\n" << document;
  }
}

// The gateway's own source of answers, for loops far longer than a test should send over HTTP.
class FixedAnswer : public weather::ForecastFetcher {
 public:
  // Ignores the URL and returns whatever body holds at the time of the call, so the loops below
  // can swap bodies with no network in between.
  std::string Fetch(const std::string&) override { return body; }
  std::string body;
};

TEST_F(Gateway, NoPrefixOrCorruptionOfAGoodAnswerThrows) {
  FixedAnswer fetcher;
  const weather::WeatherGateway gateway(places, fetcher, "http://127.0.0.1:1");
  // Every prefix short of the whole is not JSON.
  for (std::size_t length = 0; length < kWashington.size(); ++length) {
    fetcher.body = kWashington.substr(0, length);
    const std::string label = "prefix of " + std::to_string(length);
    std::string document;
    ASSERT_NO_THROW(document = gateway.Respond("/forecastrss?p=20001&u=f").body) << label;
    ExpectWellFormed(document, label);
    ExpectReading(document, kNothing, label);
  }
  // One byte changed anywhere: whatever still reads as JSON must still give plausible values.
  for (std::size_t at = 0; at < kWashington.size(); ++at) {
    // Characters that break structure (quotes, closers, NUL) or change numbers (a digit, a minus,
    // an exponent).
    for (const char replacement : {'"', '}', ']', '9', '-', 'e', '\0'}) {
      fetcher.body = kWashington;
      fetcher.body[at] = replacement;
      // to_string of a char prints its numeric value, for example '"' as 34, so the NUL case still
      // gives a readable label.
      const std::string label = "byte " + std::to_string(at) + " as " + std::to_string(replacement);
      std::string document;
      // ASSERT ends the test at the first throw instead of reporting the same fault across
      // kWashington.size() times seven cases.
      ASSERT_NO_THROW(document = gateway.Respond("/forecastrss?p=20001&u=f").body) << label;
      // The readings are not compared, because a changed digit can still give a different but
      // plausible value.
      ExpectWellFormed(document, label);
    }
  }
}

}  // namespace
