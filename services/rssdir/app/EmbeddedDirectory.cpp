/*
 * Wraps the symbols that bracket each block of embedded data in a string_view or span. Each length
 * is the distance from a block's begin symbol to its end symbol, so a view covers exactly the
 * embedded bytes and assumes no terminator.
 */
#include "rssdir/app/EmbeddedDirectory.h"

#include <cstddef>

// Defined by the generated assembly file that .incbin's the data file.
extern "C" {
extern const char lagoonia_rssdir_data_begin[];
extern const char lagoonia_rssdir_data_end[];
extern const std::uint8_t lagoonia_rssdir_places_begin[];
extern const std::uint8_t lagoonia_rssdir_places_end[];
extern const std::uint8_t lagoonia_rssdir_coords_begin[];
extern const std::uint8_t lagoonia_rssdir_coords_end[];
}

namespace rssdir {

std::string_view BuiltInDirectoryBytes() {
  // An empty data file gives an empty view, which ParseNewsDirectory refuses as having no
  // categories.
  return {lagoonia_rssdir_data_begin,
          static_cast<std::size_t>(lagoonia_rssdir_data_end - lagoonia_rssdir_data_begin)};
}

std::span<const std::uint8_t> BuiltInPlaceTable() {
  return {lagoonia_rssdir_places_begin,
          static_cast<std::size_t>(lagoonia_rssdir_places_end - lagoonia_rssdir_places_begin)};
}

std::span<const std::uint8_t> BuiltInPlaceCoordinates() {
  return {lagoonia_rssdir_coords_begin,
          static_cast<std::size_t>(lagoonia_rssdir_coords_end - lagoonia_rssdir_coords_begin)};
}

}  // namespace rssdir
