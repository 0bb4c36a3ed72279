// The weather and news readers on arbitrary documents: they must not crash, and what they give
// must be fit for the gadgets (the not-available values for a document that is not XML; text
// that is UTF-8 without control characters).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/NewsFeed.h"
#include "feeds/TextEncoding.h"
#include "feeds/WeatherFeed.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckText(const std::string& text) {
  Check(feeds::ValidUtf8(text) == text);
  for (const char c : text) Check(static_cast<unsigned char>(c) >= 32);
  Check(text.empty() || (text.front() != ' ' && text.back() != ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string document(reinterpret_cast<const char*>(data), size);
  const feeds::WeatherReading weather = feeds::ReadWeatherDocument(document);
  // Without "xml" anywhere the markup check cannot pass (a cut may start anywhere, since an
  // absent opening marker does not stop it).
  if (document.find("xml") == std::string::npos) {
    Check(weather.todayCode == feeds::kNoCondition && weather.todayNow == "NA");
  }
  // The first byte picks the charset the server would have named.
  constexpr std::string_view kContentTypes[] = {"", "text/xml; charset=ISO-8859-1", "text/xml; charset=utf-16",
                                                "application/rss+xml; charset=KOI8-R"};
  const std::string_view contentType = size > 0 ? kContentTypes[data[0] % 4] : "";
  const feeds::NewsReading news = feeds::ReadNewsDocument(document, contentType, "https://feed.example/a/b.xml");
  if (news.accepted) {
    CheckText(news.name);
    for (const std::string& title : news.titles) {
      Check(!title.empty());
      CheckText(title);
    }
    Check(news.line == feeds::NewsLine(news.titles));
    Check(feeds::ValidUtf8(news.link) == news.link);
  } else {
    Check(news.line.empty() && news.name.empty() && news.link.empty() && news.titles.empty());
  }
  return 0;
}
