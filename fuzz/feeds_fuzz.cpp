// The weather and news readers on arbitrary documents: they must not crash, and what they give
// must be fit for the gadgets (the not-available values for a document that is not XML).
#include <cstddef>
#include <cstdint>
#include <string>

#include "feeds/NewsFeed.h"
#include "feeds/WeatherFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string document(reinterpret_cast<const char*>(data), size);
  const feeds::WeatherReading weather = feeds::ReadWeatherDocument(document);
  // Without "xml" anywhere the markup check cannot pass (a cut may start anywhere, since an
  // absent opening marker does not stop it).
  if (document.find("xml") == std::string::npos) {
    if (weather.todayCode != feeds::kNoCondition || weather.todayNow != "NA") __builtin_trap();
  }
  const feeds::NewsReading news = feeds::ReadNewsDocument(document, "previous");
  if (news.accepted) {
    for (const char c : news.line) {
      if (static_cast<unsigned char>(c) < 32) __builtin_trap();  // control characters become spaces
    }
  } else if (!news.line.empty() || !news.name.empty()) {
    __builtin_trap();
  }
  return 0;
}
