#pragma once
// One line of the service's request log, safe to print whatever a client sent.
#include <string>

#include "rssdir/DirectoryServer.h"

namespace rssdir {

// "ADDRESS METHOD TARGET STATUS\n"; bytes outside printable ASCII are written as \xNN and a
// very long target is cut short.
std::string RequestLogLine(const RequestRecord& record);

}  // namespace rssdir
