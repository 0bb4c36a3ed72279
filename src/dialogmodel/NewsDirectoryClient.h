#pragma once
// Where the RSS News tab asks for its two directory lists, and the asking. The directory's
// base address is fixed at build time (kDirectoryBase); a developer may point a dialog at
// another one. Requests to the built-in base never leave the process: the directory service's
// own responder answers them from the copy of its data that the program carries, with the same
// bytes as the service, so the tab has a directory even where no service of ours can be
// reached.
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class TNMHTTP;
}
namespace rssdir {
class DirectoryResponder;
}

namespace dialog {

#ifndef LAGOONIA_RSS_DIRECTORY_BASE
#define LAGOONIA_RSS_DIRECTORY_BASE "http://rssdir.velmora-software.example"
#endif
inline constexpr std::string_view kDirectoryBase = LAGOONIA_RSS_DIRECTORY_BASE;

class NewsDirectoryClient {
 public:
  // `base`: "http://" and the host (and port), no trailing "/"; empty means kDirectoryBase.
  explicit NewsDirectoryClient(std::string base = {});
  ~NewsDirectoryClient();
  NewsDirectoryClient(const NewsDirectoryClient&) = delete;
  NewsDirectoryClient& operator=(const NewsDirectoryClient&) = delete;

  const std::string& Base() const { return base_; }
  void SetBase(std::string base);

  // The two lists' addresses; the id is appended as it stands, without encoding.
  std::string CategoryListAddress() const;
  std::string FeedListAddress(const std::string& categoryId) const;

  // The body of one of the addresses above: under the built-in base the responder's answer,
  // without any request; otherwise what `http.Get` left in its Body. Throws what Get throws;
  // a built-in directory whose data cannot be read is ESockError too, since to the tab it is a
  // directory that cannot be reached like any other.
  std::string Get(platform::TNMHTTP& http, const std::string& address);

 private:
  const rssdir::DirectoryResponder& BuiltIn();

  std::string base_;
  std::unique_ptr<const rssdir::DirectoryResponder> builtIn_;  // made on first use
};

}  // namespace dialog
