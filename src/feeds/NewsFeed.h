#pragma once
// The news feed: the channel's name and link and every item's title, cut out of any RSS
// document between literal markers.
#include <string>

namespace platform {
class TNMHTTP;
}
class TVGR;

namespace feeds {

inline constexpr const char* kNewsNotAvailable = "*** Not Available Now ***";
inline constexpr const char* kNewsSeparator = "  ***  ";

struct NewsReading {
  bool accepted = false;  // the document is XML or RSS
  std::string name;       // the channel's title, cleaned
  std::string link;       // the channel's link (the previous one when the document has none)
  std::string line;       // the ticker line: separator, then each title and a separator
};

// Reads a document. `previousLink` is kept when the channel has no link element.
NewsReading ReadNewsDocument(const std::string& document, const std::string& previousLink);

// One news refresh: GET the feed and write the name, the line and the link. A document that
// is not a feed sets the line to "*** Not Available Now ***" and keeps name and link; a
// network failure changes nothing. A request ended by Abort is passed on as ESockAborted.
void ReadNews(platform::TNMHTTP& client, const std::string& address, TVGR& ticker, std::string& newsLink);

}  // namespace feeds
