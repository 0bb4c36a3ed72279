#pragma once
// Reads the directory's data file: a text file of tab-separated lines, UTF-8.
//
//   # a comment; blank lines are skipped too
//   category<TAB>ID<TAB>NAME
//   feed<TAB>TITLE<TAB>ADDRESS        (belongs to the category line above it)
//
// Anything the dialog could not cut back out exactly is refused here, with its line number,
// rather than served (see FieldRules.h).
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rssdir/NewsDirectory.h"

namespace rssdir {

class NewsDirectoryError : public std::runtime_error {
 public:
  // line 0 stands for the file as a whole.
  NewsDirectoryError(std::size_t line, const std::string& problem);
  std::size_t Line() const { return line_; }

 private:
  std::size_t line_;
};

// The bytes may come from a file or from an embedded copy. Throws NewsDirectoryError.
NewsDirectory ParseNewsDirectory(std::string_view bytes);

// Throws NewsDirectoryError (line 0 when the file cannot be read).
NewsDirectory LoadNewsDirectoryFile(const std::filesystem::path& path);

}  // namespace rssdir
