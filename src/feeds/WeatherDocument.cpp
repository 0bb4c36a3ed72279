// Reading a weather document: no network, no gadget, so the fuzzer can take it alone.
#include "feeds/WeatherFeed.h"

#include <charconv>

#include "feeds/MarkupText.h"

namespace feeds {
namespace {

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

// The element that starts at `open` and ends before the next "/>", from `document` on; the
// document then continues after it. False when the element is not there.
bool CutElement(std::string_view& document, std::string_view open, std::string& element) {
  if (document.find(open) == std::string_view::npos) return false;
  std::string_view rest;
  ExtractBetween(document, open, "/>", rest, element);
  if (rest == "FIN") return false;
  document = rest;
  return true;
}

// The value of attribute `name` (between `name="` and the next `"`); false when absent.
bool Attribute(const std::string& element, const std::string& name, std::string& value) {
  const std::string open = name + "=\"";
  if (element.find(open) == std::string::npos) return false;
  std::string_view rest;
  std::string inner;
  ExtractBetween(std::string_view(element), open, "\"", rest, inner);
  if (rest == "FIN") return false;
  value = std::move(inner);
  return true;
}

std::int32_t Code(const std::string& element) {
  std::string text;
  if (!Attribute(element, "code", text)) return kNoCondition;
  std::int32_t code = 0;
  const char* end = text.data() + text.size();
  const char* start = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const auto [stop, error] = std::from_chars(start, end, code, 10);
  return text.empty() || error != std::errc() || stop != end ? kNoCondition : code;
}

std::string Text(const std::string& element, const std::string& name) {
  std::string value;
  return Attribute(element, name, value) ? value : "NA";
}

}  // namespace

std::string WeatherAddress(const std::string& host, const std::string& code, const std::string& unit) {
  return host + "/forecastrss?p=" + PercentEncode(code) + "&u=" + PercentEncode(unit);
}

WeatherReading ReadWeatherDocument(const std::string& document) {
  WeatherReading reading;
  std::string check;
  std::string discard;
  ExtractBetween(document, "<?", " ", discard, check);
  if (check != "xml") return reading;

  std::string_view rest = document;
  std::string condition;
  if (CutElement(rest, "<yweather:condition", condition)) {
    reading.todayCode = Code(condition);
    reading.todayNow = Text(condition, "temp");
  }
  std::string today;
  std::string tomorrow;
  if (CutElement(rest, "<yweather:forecast", today) && CutElement(rest, "<yweather:forecast", tomorrow)) {
    reading.tomorrowCode = Code(tomorrow);
    reading.tomorrowLow = Text(tomorrow, "low");
    reading.tomorrowHi = Text(tomorrow, "high");
  }
  return reading;
}

}  // namespace feeds
