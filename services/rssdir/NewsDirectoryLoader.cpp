/*
 * Turns the directory file's text into a NewsDirectory. ParseNewsDirectory walks the bytes one
 * line at a time, skips blank and comment lines, splits the rest on tabs and passes category and
 * feed lines to a DirectoryBuilder. The builder validates each field with the FieldRules checks
 * and enforces uniqueness. It closes a category when the next one starts or the input ends,
 * refusing a category with no feeds. The first problem throws a NewsDirectoryError with its line
 * number, or 0 for the file as a whole. LoadNewsDirectoryFile reads a file whole and hands its
 * bytes to the same parser.
 */
#include "rssdir/NewsDirectoryLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "rssdir/FieldRules.h"

namespace rssdir {
namespace {

std::string Describe(std::size_t line, const std::string& problem) {
  if (line == 0) return problem;
  return "line " + std::to_string(line) + ": " + problem;
}

// Empty fields are kept: "a\t\tb" gives "a", "", "b", and a trailing tab adds a final empty field.
// Even an empty line gives one field, which the caller relies on when it reads fields[0].
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Only spaces and tabs count as blank; a line holding other whitespace goes on to be parsed.
bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Prefixes the field's role, giving messages such as "category id: the category id is empty".
void Require(std::optional<std::string> problem, std::size_t line, std::string_view what) {
  if (problem) throw NewsDirectoryError(line, std::string(what) + ": " + *problem);
}

// Builds the categories line by line and checks each value and the uniqueness rules.
class DirectoryBuilder {
 public:
  // The previous category is closed first, so an empty one is reported at its own line before this
  // line is checked.
  void AddCategory(std::size_t line, std::string_view id, std::string_view name) {
    CloseCategory();
    Require(ProblemWithCategoryId(id), line, "category id");
    Require(ProblemWithLabel(name), line, "category name");
    // An exact byte comparison: "user defined" or "User Defined " (trailing blank, already refused
    // above) are not matched here.
    if (name == "User Defined") {
      throw NewsDirectoryError(line, "the category name \"User Defined\" is the dialog's own");
    }
    // ids_ and names_ cover the whole directory; titles_ and addresses_ cover only the current
    // category and are cleared below.
    if (!ids_.emplace(id).second) {
      throw NewsDirectoryError(line, "the category id " + std::string(id) + " is used twice");
    }
    if (!names_.emplace(name).second) {
      throw NewsDirectoryError(line, "the category name \"" + std::string(name) + "\" is used twice");
    }
    categories_.push_back(Category{std::string(id), std::string(name), {}});
    category_line_ = line;
    titles_.clear();
    addresses_.clear();
  }

  void AddFeed(std::size_t line, std::string_view title, std::string_view address) {
    // A feed line that comes before any category line is refused here, because categories_ is
    // empty until the first AddCategory.
    if (categories_.empty()) throw NewsDirectoryError(line, "a feed comes before any category");
    Require(ProblemWithLabel(title), line, "feed title");
    Require(ProblemWithAddress(address), line, "feed address");
    if (!titles_.emplace(title).second) {
      throw NewsDirectoryError(line, "the title \"" + std::string(title) +
                                         "\" is used twice in one category");
    }
    if (!addresses_.emplace(address).second) {
      throw NewsDirectoryError(line, "the address " + std::string(address) +
                                         " is used twice in one category");
    }
    categories_.back().feeds.push_back(Feed{std::string(title), std::string(address)});
  }

  // Moves categories_ out, so the builder holds no categories afterwards.
  NewsDirectory Finish() {
    CloseCategory();
    if (categories_.empty()) throw NewsDirectoryError(0, "the directory has no categories");
    return NewsDirectory(std::move(categories_));
  }

 private:
  // Uses category_line_, the line of the last category, so the error points at the category rather
  // than at the line that follows it.
  void CloseCategory() const {
    if (!categories_.empty() && categories_.back().feeds.empty()) {
      throw NewsDirectoryError(category_line_, "the category \"" + categories_.back().name +
                                                   "\" has no feeds");
    }
  }

  std::vector<Category> categories_;
  std::size_t category_line_ = 0;
  // The transparent comparator lets these sets be searched with the string_view fields directly.
  std::set<std::string, std::less<>> ids_;
  std::set<std::string, std::less<>> names_;
  std::set<std::string, std::less<>> titles_;
  std::set<std::string, std::less<>> addresses_;
};

}  // namespace

NewsDirectoryError::NewsDirectoryError(std::size_t line, const std::string& problem)
    : std::runtime_error(Describe(line, problem)), line_(line) {}

NewsDirectory ParseNewsDirectory(std::string_view bytes) {
  // A UTF-8 byte order mark is dropped only at the very start, before line counting begins.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());

  DirectoryBuilder builder;
  std::size_t line_number = 0;
  while (!bytes.empty()) {
    ++line_number;
    // Lines end at "\n", and a trailing "\r" is then removed, so CRLF files parse the same way. A
    // last line without a newline still counts, and a final "\n" adds no extra line because the
    // loop stops once the bytes are used up.
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // "#" marks a comment only in the first column; " # note" is not blank, so it is split and
    // refused as an unknown line.
    if (IsBlankLine(line) || line.starts_with('#')) continue;

    const std::vector<std::string_view> fields = SplitTabs(line);
    // The keyword must match exactly and is case-sensitive; a leading blank makes the line
    // unknown.
    if (fields[0] == "category") {
      // Exactly three fields means exactly two tabs, so a trailing tab gives four fields and is
      // refused.
      if (fields.size() != 3) {
        throw NewsDirectoryError(line_number,
                                 "a category line is: category<TAB>id<TAB>name");
      }
      builder.AddCategory(line_number, fields[1], fields[2]);
    } else if (fields[0] == "feed") {
      if (fields.size() != 3) {
        throw NewsDirectoryError(line_number, "a feed line is: feed<TAB>title<TAB>address");
      }
      builder.AddFeed(line_number, fields[1], fields[2]);
    } else {
      throw NewsDirectoryError(line_number,
                               "a line must begin with \"category\" or \"feed\" and a tab");
    }
  }
  return builder.Finish();
}

NewsDirectory LoadNewsDirectoryFile(const std::filesystem::path& path) {
  // If the check itself fails, the error is dropped and opening the file reports the problem
  // instead.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw NewsDirectoryError(0, "it is a folder, not a file");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // errno describes why the constructor failed to open the file.
    throw NewsDirectoryError(0, std::string("cannot open it: ") + std::strerror(errno));
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) throw NewsDirectoryError(0, "cannot read it");
  return ParseNewsDirectory(bytes.str());
}

}  // namespace rssdir
