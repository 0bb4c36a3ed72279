#pragma once
// The news directory's two lists, read by literal cuts as every feed document is: the
// categories ("<categories ...>" with "<category>" and "<id>" in each "<item>") and the feeds of
// one category ("<rsslist ...>" with "<title>" and "<url>"). Texts are taken exactly as they
// stand between the markers, without decoding or trimming.
#include <string>
#include <string_view>
#include <vector>

namespace feeds {

struct DirectoryCategory {
  std::string name;
  std::string id;

  bool operator==(const DirectoryCategory&) const = default;
};

struct DirectoryFeed {
  std::string title;
  std::string url;

  bool operator==(const DirectoryFeed&) const = default;
};

// The entries in document order; none when the document's first tag (from its first "<" to
// the next blank) is not the list's root. An item that lacks either of its two elements is left
// out, so that every name shown has its own id (every title its own address).
std::vector<DirectoryCategory> ReadCategoryList(std::string_view document);
std::vector<DirectoryFeed> ReadFeedList(std::string_view document);

}  // namespace feeds
