/*
 * Answers directory requests from documents rendered once in the constructor: the category list,
 * one feed list per category id, and the empty list. Respond splits the target at the first '?',
 * picks by path, and for the feed list looks up the single category_id value as raw text.
 */
#include "rssdir/DirectoryResponder.h"

#include <optional>

#include "rssdir/DirectoryDocuments.h"

namespace rssdir {
namespace {

// The value of the parameter `key` when the query holds it exactly once, taken as it stands.
std::optional<std::string_view> SingleParameter(std::string_view query, std::string_view key) {
  std::optional<std::string_view> found;
  int occurrences = 0;
  // Walks the '&'-separated parameters; a key without '=' still counts but gives no value, so
  // "category_id&category_id=3" counts two and yields nothing.
  for (;;) {
    const std::size_t amp = query.find('&');
    const std::string_view parameter = query.substr(0, amp);
    const std::size_t equals = parameter.find('=');
    if (parameter.substr(0, equals) == key) {
      ++occurrences;
      if (equals != std::string_view::npos) found = parameter.substr(equals + 1);
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  if (occurrences != 1) return std::nullopt;
  return found;
}

}  // namespace

DirectoryResponder::DirectoryResponder(const NewsDirectory& directory)
    : category_list_(RenderCategoryList(directory)), empty_feed_list_(RenderEmptyFeedList()) {
  for (const Category& category : directory.Categories()) {
    // emplace keeps the first list when two categories share an id.
    feed_lists_.emplace(category.id, RenderFeedList(category));
  }
}

DirectoryAnswer DirectoryResponder::Respond(std::string_view target) const {
  const std::size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : target.substr(question + 1);

  if (path == kCategoryListPath) {
    return {200, std::string(kListContentType), category_list_};
  }
  if (path == kFeedListPath) {
    if (const auto id = SingleParameter(query, kIdParameter)) {
      // The id is compared undecoded, so "category_id=a%20b" never matches an id "a b".
      if (const auto list = feed_lists_.find(*id); list != feed_lists_.end()) {
        return {200, std::string(kListContentType), list->second};
      }
    }
    return {200, std::string(kListContentType), empty_feed_list_};
  }
  return {404, "text/plain; charset=utf-8", "Not Found\n"};
}

}  // namespace rssdir
