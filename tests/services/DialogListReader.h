#pragma once
// Reads a directory list the way the settings dialog does: no XML parsing, only literal cuts
// between markers, and the texts between them taken as they stand. The tests use it to show
// that every name, id, title and address comes back out of the service's lists byte for byte.
#include <string>
#include <utility>
#include <vector>

namespace rssdir_test {

// The dialog's cut. On success `inner` gets the text between the first `open` and the first
// `close` after it, and `rest` the text after the first character of that `close`. On failure
// `rest` is "FIN" and `inner` keeps its value. An absent `open` does not fail: the cut goes on
// from the position the marker's length gives.
void ExtractBetween(const std::string& source, const std::string& open, const std::string& close,
                    std::string& rest, std::string& inner);

// The pairs of a list whose first tag is `root` (e.g. "categories" with "category" and "id"),
// cut into one shared text as the dialog does; empty when the first tag is another.
std::vector<std::pair<std::string, std::string>> ReadListAsDialog(const std::string& document,
                                                                  const std::string& root,
                                                                  const std::string& first_field,
                                                                  const std::string& second_field);

}  // namespace rssdir_test
