/*
 * Holds the validated categories in file order. FindCategory scans that vector linearly, and
 * FeedCount sums the feed lists on every call instead of keeping a stored total.
 */
#include "rssdir/NewsDirectory.h"

#include <utility>

namespace rssdir {

NewsDirectory::NewsDirectory(std::vector<Category> categories)
    : categories_(std::move(categories)) {}

const Category* NewsDirectory::FindCategory(std::string_view id) const {
  for (const Category& category : categories_) {
    if (category.id == id) return &category;
  }
  return nullptr;
}

std::size_t NewsDirectory::FeedCount() const {
  std::size_t count = 0;
  for (const Category& category : categories_) count += category.feeds.size();
  return count;
}

}  // namespace rssdir
