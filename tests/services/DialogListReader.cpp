/*
 * Cuts a list with literal marker cuts only. The first tag's name, the text between "<" and the
 * first blank, must equal root, or the result is empty. Each <item> is then cut from the text
 * still left, and its two field texts from the item. Both fields pass through one shared string.
 */
#include "DialogListReader.h"

#include "feeds/MarkupText.h"

namespace rssdir_test {

std::vector<std::pair<std::string, std::string>> ReadListAsDialog(const std::string& document,
                                                                  const std::string& root,
                                                                  const std::string& first_field,
                                                                  const std::string& second_field) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string shared;
  std::string ignored;
  feeds::ExtractBetween(document, "<", " ", ignored, shared);
  if (shared != root) return pairs;

  const std::string first_open = "<" + first_field + ">";
  const std::string first_close = "</" + first_field + ">";
  const std::string second_open = "<" + second_field + ">";
  const std::string second_close = "</" + second_field + ">";
  std::string rest = document;
  std::string item;
  for (;;) {
    // The fourth argument receives the text still to search. It becomes kCutFailed when no further
    // item is found, and that ends the loop.
    feeds::ExtractBetween(rest, "<item>", "</item>", rest, item);
    if (rest == feeds::kCutFailed) break;
    feeds::ExtractBetween(item, first_open, first_close, ignored, shared);
    // The first field is copied out before the second cut overwrites shared.
    std::string first = shared;
    feeds::ExtractBetween(item, second_open, second_close, ignored, shared);
    pairs.emplace_back(std::move(first), shared);
  }
  return pairs;
}

}  // namespace rssdir_test
