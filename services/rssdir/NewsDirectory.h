#pragma once
// The news directory: categories, each with the feeds a user can pick from.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rssdir {

struct Feed {
  std::string title;
  std::string address;
};

struct Category {
  std::string id;  // decimal digits, unique, never "0" (the dialog's "User Defined")
  std::string name;
  std::vector<Feed> feeds;
};

// An immutable, already validated directory (see NewsDirectoryLoader.h for how one is made).
class NewsDirectory {
 public:
  explicit NewsDirectory(std::vector<Category> categories);

  const std::vector<Category>& Categories() const { return categories_; }

  // The category whose id is exactly `id` (no number conversion: "03" is not "3"), or nullptr.
  const Category* FindCategory(std::string_view id) const;

  std::size_t FeedCount() const;

 private:
  std::vector<Category> categories_;
};

}  // namespace rssdir
