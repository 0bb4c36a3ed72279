#pragma once
// The directory data file compiled into the service, served when no --data file is given.
#include <string_view>

namespace rssdir {

std::string_view BuiltInDirectoryBytes();

}  // namespace rssdir
