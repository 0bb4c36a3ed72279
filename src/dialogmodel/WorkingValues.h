#pragma once
// The values the settings dialog holds as text between its load and OK: changed by the
// Weather and RSS News tabs, saved by OK. Brightness, volume and the switches have no working
// copy; the view's faders and check boxes hold them.
#include <string>

namespace dialog {

struct WorkingValues {
  // The settings key's names.
  std::string BrandName;
  std::string SSName;
  std::string WeatherCode;
  std::string TDegree;
  std::string RSS_Url;
  // As loaded, to fill the Proxy tab; the RSS News tab's own requests use them.
  std::string Proxy;
  std::string Port;
  // Set until the RSS News tab has fetched the news directory for the first time.
  bool RssDirectoryNotFetched = true;
};

}  // namespace dialog
