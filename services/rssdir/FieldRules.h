#pragma once
// What a directory field may hold. The dialog reads the lists by cutting text between literal
// markers such as "<title>" and "</title>", takes what lies between them as it stands (no entity
// decoding, no trimming) and appends a category id to a request address without encoding it.
// So a field must never hold a marker's "<" or ">", ids must be plain digits, and names and
// titles stay plain text that needs no escaping at all. Addresses keep a raw "&": escaping it
// as "&amp;" would hand the dialog a broken address.
#include <optional>
#include <string>
#include <string_view>

namespace rssdir {

// Each returns why the value is unfit, or nothing when it is fine.
std::optional<std::string> ProblemWithCategoryId(std::string_view id);
std::optional<std::string> ProblemWithLabel(std::string_view label);  // category names, titles
std::optional<std::string> ProblemWithAddress(std::string_view address);

}  // namespace rssdir
