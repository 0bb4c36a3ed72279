// Reading a news document: no network, no gadget, so the fuzzer can take it alone.
#include "feeds/NewsFeed.h"

#include "feeds/MarkupText.h"

namespace feeds {

NewsReading ReadNewsDocument(const std::string& document, const std::string& previousLink) {
  NewsReading reading;
  std::string declaration;
  std::string firstTag;
  std::string discard;
  ExtractBetween(document, "<?", " ", discard, declaration);
  ExtractBetween(document, "<", " ", discard, firstTag);
  if (declaration != "xml" && firstTag != "rss") return reading;
  reading.accepted = true;

  // Walked by views into the document, so a feed of many items is not copied at every item.
  // A channel without a title or link element keeps its items: a failed cut leaves the
  // document as it was instead of ending the walk.
  std::string_view rest = document;
  std::string_view after;
  std::string title;
  ExtractBetween(rest, "<title>", "</title>", after, title);
  if (after != "FIN") rest = after;
  reading.link = previousLink;
  ExtractBetween(rest, "<link>", "</link>", after, reading.link);
  if (after != "FIN") rest = after;
  reading.link = StripCData(reading.link);
  reading.name = DecodeEntities(StripCData(title));

  std::string line = kNewsSeparator;
  std::string item;
  for (;;) {
    ExtractBetween(rest, "<item>", "</item>", rest, item);
    if (rest == "FIN") break;
    // An item without a whole title element adds nothing.
    std::string itemTitle;
    std::string_view afterTitle;
    ExtractBetween(std::string_view(item), "<title>", "</title>", afterTitle, itemTitle);
    if (afterTitle == "FIN" || item.find("<title>") == std::string::npos) continue;
    line += itemTitle;
    line += kNewsSeparator;
  }
  reading.line = DecodeEntities(DecodeEntities(StripCData(line)));
  return reading;
}

}  // namespace feeds
