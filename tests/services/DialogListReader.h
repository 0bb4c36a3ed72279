#pragma once
// Reads a directory list the way the settings dialog does: no XML parsing, only the feeds'
// literal cuts between markers, and the texts between them taken as they stand. The tests use
// it to show that every name, id, title and address comes back out of the lists byte for byte.
#include <string>
#include <utility>
#include <vector>

namespace rssdir_test {

// The pairs of a list whose first tag is `root` (e.g. "categories" with "category" and "id"),
// cut into one shared text as the dialog does; empty when the first tag is another.
std::vector<std::pair<std::string, std::string>> ReadListAsDialog(const std::string& document,
                                                                  const std::string& root,
                                                                  const std::string& first_field,
                                                                  const std::string& second_field);

}  // namespace rssdir_test
