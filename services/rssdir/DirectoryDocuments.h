#pragma once
// The two documents of the directory service, in the shape the settings dialog cuts apart:
// no XML declaration, the root tag written with a blank after its name, one item per line,
// and the field texts exactly as loaded (they were checked to need no escaping).
#include <string>

#include "rssdir/NewsDirectory.h"

namespace rssdir {

// <categories count="N"> then <item><category>NAME</category><id>ID</id></item> lines.
std::string RenderCategoryList(const NewsDirectory& directory);

// <rsslist count="N"> then <item><title>TITLE</title><url>ADDRESS</url></item> lines.
std::string RenderFeedList(const Category& category);

// The list for an id that names no category: the root tag alone.
std::string RenderEmptyFeedList();

}  // namespace rssdir
