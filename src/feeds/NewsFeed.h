#pragma once
// The news feed: the channel's name and link and every item's title, read from an RSS 0.9x or
// 2.0, RSS 1.0 (RDF) or Atom document in any common encoding.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TNMHTTP;
}
class TVGR;

namespace feeds {

inline constexpr const char* kNewsNotAvailable = "*** Not Available Now ***";
inline constexpr const char* kNewsSeparator = "  ***  ";

struct NewsReading {
  bool accepted = false;            // the document is a whole feed of a known format
  std::string name;                 // the channel's (feed's) title, as text
  std::string link;                 // the channel's web page; empty when the feed names none
  std::vector<std::string> titles;  // every item's (entry's) title, in order; empty ones left out
  std::string line;                 // the ticker line: separator, then each title and a separator
};

// The separator, then each title followed by the separator.
std::string NewsLine(const std::vector<std::string>& titles);

// Reads a document of `contentType` (the HTTP header, for its charset) fetched from
// `documentUrl` (against which a relative link is resolved). Texts come out in UTF-8. A
// document that is not a feed, or stops before its end, is not accepted.
NewsReading ReadNewsDocument(std::string_view document, std::string_view contentType = {},
                             std::string_view documentUrl = {});

// One news refresh: GET the feed and write the name, the line and the link. A document that
// is not a feed sets the line to "*** Not Available Now ***" and keeps name and link; a
// network failure changes nothing. A request ended by Abort is passed on as ESockAborted.
void ReadNews(platform::TNMHTTP& client, const std::string& address, TVGR& ticker, std::string& newsLink);

}  // namespace feeds
