#pragma once
// The directory data file compiled into the service, served when no --data file is given.
#include <cstdint>
#include <span>
#include <string_view>

namespace rssdir {

std::string_view BuiltInDirectoryBytes();

// The place tables of the weather gateway, compiled in the same way.
std::span<const std::uint8_t> BuiltInPlaceTable();
std::span<const std::uint8_t> BuiltInPlaceCoordinates();

}  // namespace rssdir
