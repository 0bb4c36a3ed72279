#include "rssdir/app/EmbeddedDirectory.h"

#include <cstddef>

// Defined by the generated assembly file that .incbin's the data file.
extern "C" {
extern const char lagoonia_rssdir_data_begin[];
extern const char lagoonia_rssdir_data_end[];
}

namespace rssdir {

std::string_view BuiltInDirectoryBytes() {
  return {lagoonia_rssdir_data_begin,
          static_cast<std::size_t>(lagoonia_rssdir_data_end - lagoonia_rssdir_data_begin)};
}

}  // namespace rssdir
