/*
 * Renders the directory's list documents by string concatenation: a root tag whose count attribute
 * is the number of items, one item line per category or feed in stored order, then the closing
 * tag.
 */
#include "rssdir/DirectoryDocuments.h"

namespace rssdir {

std::string RenderCategoryList(const NewsDirectory& directory) {
  std::string out = "<categories count=\"" + std::to_string(directory.Categories().size()) + "\">\n";
  for (const Category& category : directory.Categories()) {
    out += "<item><category>" + category.name + "</category><id>" + category.id + "</id></item>\n";
  }
  out += "</categories>\n";
  return out;
}

std::string RenderFeedList(const Category& category) {
  std::string out = "<rsslist count=\"" + std::to_string(category.feeds.size()) + "\">\n";
  for (const Feed& feed : category.feeds) {
    out += "<item><title>" + feed.title + "</title><url>" + feed.address + "</url></item>\n";
  }
  out += "</rsslist>\n";
  return out;
}

// Same shape as a category with no feeds.
std::string RenderEmptyFeedList() { return "<rsslist count=\"0\">\n</rsslist>\n"; }

}  // namespace rssdir
