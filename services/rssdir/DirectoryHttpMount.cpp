/*
 * Registers one handler on both directory paths; it passes the raw request target to the shared
 * responder and copies the answer's status, content type and body into the response.
 */
#include "rssdir/DirectoryHttpMount.h"

#include <httplib.h>

#include <regex>
#include <string>
#include <utility>

namespace rssdir {
namespace {

// Route paths are regular expressions, so dots are escaped: "/rssdir/category.php" becomes
// "/rssdir/category\.php".
std::string ExactPathPattern(std::string_view path) {
  std::string pattern;
  for (char c : path) {
    if (c == '.') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

}  // namespace

void MountDirectory(httplib::Server& server, std::shared_ptr<const DirectoryResponder> responder) {
  const auto answer = [responder = std::move(responder)](const httplib::Request& request,
                                                         httplib::Response& response) {
    DirectoryAnswer reply = responder->Respond(request.target);
    response.status = reply.status;
    response.set_content(reply.body, reply.content_type);
  };
  server.Get(ExactPathPattern(DirectoryResponder::kCategoryListPath), answer);
  server.Get(ExactPathPattern(DirectoryResponder::kFeedListPath), answer);
}

}  // namespace rssdir
