#include "feeds/DirectoryLists.h"

#include "feeds/MarkupText.h"

namespace feeds {
namespace {

struct ListShape {
  std::string_view root;
  std::string_view first;   // the element shown
  std::string_view second;  // the element it stands for
};

// The first tag of a document: what stands between its first "<" and the next blank.
std::string FirstTag(std::string_view document) {
  std::string_view rest;
  std::string tag;
  ExtractBetween(document, "<", " ", rest, tag);
  return tag;
}

// Cuts `open` ... `close` out of `item`; false when the item lacks the element.
bool CutElement(std::string_view item, std::string_view name, std::string& value) {
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  std::string_view after;
  ExtractBetween(item, open, close, after, value);
  return after != kCutFailed;
}

// Hands the two element texts of every whole item of a list of `shape` to `add`.
template <typename Add>
void WalkItems(std::string_view document, const ListShape& shape, Add add) {
  if (FirstTag(document) != shape.root) return;
  std::string_view remaining = document;
  std::string item;
  for (;;) {
    std::string_view rest;
    ExtractBetween(remaining, "<item>", "</item>", rest, item);
    if (rest == kCutFailed) break;
    remaining = rest;
    std::string first;
    std::string second;
    if (CutElement(item, shape.first, first) && CutElement(item, shape.second, second)) {
      add(std::move(first), std::move(second));
    }
  }
}

}  // namespace

std::vector<DirectoryCategory> ReadCategoryList(std::string_view document) {
  std::vector<DirectoryCategory> categories;
  WalkItems(document, {"categories", "category", "id"}, [&categories](std::string name, std::string id) {
    categories.push_back({std::move(name), std::move(id)});
  });
  return categories;
}

std::vector<DirectoryFeed> ReadFeedList(std::string_view document) {
  std::vector<DirectoryFeed> feeds;
  WalkItems(document, {"rsslist", "title", "url"}, [&feeds](std::string title, std::string url) {
    feeds.push_back({std::move(title), std::move(url)});
  });
  return feeds;
}

}  // namespace feeds
