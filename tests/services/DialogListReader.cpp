#include "DialogListReader.h"

#include <cstddef>

namespace rssdir_test {
namespace {

// 1-based position of the first occurrence, 0 when there is none (or either text is empty).
std::size_t Position(const std::string& text, const std::string& pattern) {
  if (text.empty() || pattern.empty()) return 0;
  const std::size_t found = text.find(pattern);
  return found == std::string::npos ? 0 : found + 1;
}

}  // namespace

void ExtractBetween(const std::string& source, const std::string& open, const std::string& close,
                    std::string& rest, std::string& inner) {
  const std::size_t start = open == "BEGIN" ? 1 : Position(source, open) + open.size();
  if (start == 0) {
    rest = "FIN";
    return;
  }
  const std::string tail = start - 1 <= source.size() ? source.substr(start - 1) : std::string();
  const std::size_t end = Position(tail, close);
  if (end == 0) {
    rest = "FIN";
    return;
  }
  inner = tail.substr(0, end - 1);
  rest = tail.substr(end);
}

std::vector<std::pair<std::string, std::string>> ReadListAsDialog(const std::string& document,
                                                                  const std::string& root,
                                                                  const std::string& first_field,
                                                                  const std::string& second_field) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string shared;
  std::string ignored;
  ExtractBetween(document, "<", " ", ignored, shared);
  if (shared != root) return pairs;

  std::string rest = document;
  std::string item;
  for (;;) {
    std::string next;
    ExtractBetween(rest, "<item>", "</item>", next, item);
    rest = next;
    if (rest == "FIN") break;
    ExtractBetween(item, "<" + first_field + ">", "</" + first_field + ">", ignored, shared);
    std::string first = shared;
    ExtractBetween(item, "<" + second_field + ">", "</" + second_field + ">", ignored, shared);
    pairs.emplace_back(std::move(first), shared);
  }
  return pairs;
}

}  // namespace rssdir_test
