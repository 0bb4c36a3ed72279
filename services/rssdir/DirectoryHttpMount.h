#pragma once
// Puts the directory's two requests on an HTTP server of cpp-httplib.
#include <memory>

#include "rssdir/DirectoryResponder.h"

namespace httplib {
class Server;
}

namespace rssdir {

// GET (and HEAD) of both directory paths answer with `responder`'s bytes for the request
// target exactly as received. Other paths stay as the server has them (404 unless mounted).
void MountDirectory(httplib::Server& server, std::shared_ptr<const DirectoryResponder> responder);

}  // namespace rssdir
