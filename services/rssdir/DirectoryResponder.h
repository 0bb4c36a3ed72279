#pragma once
// The directory service's answers, independent of any server: given a request's path and
// query, the status, content type and body to send. The standalone service answers through
// this, and the settings dialog calls it in-process for its built-in directory, so both give the
// same bytes.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "rssdir/NewsDirectory.h"

namespace rssdir {

struct DirectoryAnswer {
  int status = 200;
  std::string content_type;
  std::string body;

  bool operator==(const DirectoryAnswer&) const = default;
};

class DirectoryResponder {
 public:
  static constexpr std::string_view kCategoryListPath = "/rssdir/category.php";
  static constexpr std::string_view kFeedListPath = "/rssdir/rsslist.php";
  static constexpr std::string_view kIdParameter = "category_id";
  static constexpr std::string_view kListContentType = "text/xml; charset=utf-8";

  explicit DirectoryResponder(const NewsDirectory& directory);

  // `target` is the request target as received: the path, then optionally "?" and the query,
  // not percent-decoded. The feed list takes the one "category_id" parameter of the query and
  // compares it with the ids as text; a missing, repeated, unknown or malformed id gets the
  // empty list, never an error. Any other path is 404. Safe to call from many threads.
  DirectoryAnswer Respond(std::string_view target) const;

 private:
  std::string category_list_;
  std::map<std::string, std::string, std::less<>> feed_lists_;  // by category id
  std::string empty_feed_list_;
};

}  // namespace rssdir
