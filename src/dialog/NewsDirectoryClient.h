#pragma once
// Where the RSS News tab asks for its two directory lists, and the asking. The directory's
// base address is fixed at build time (kDirectoryBase); a developer may point a dialog at
// another one. Requests to the built-in base never leave the machine: they go, without the
// proxy, to the directory the program carries (BuiltInDirectory.h), which answers with the
// same bytes as the service.
#include <string>
#include <string_view>

#include "dialog/BuiltInDirectory.h"

namespace platform {
class TNMHTTP;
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

  const std::string& Base() const { return base_; }
  void SetBase(std::string base);

  // The two lists' addresses; the id is appended as it stands, without encoding.
  std::string CategoryListAddress() const;
  std::string FeedListAddress(const std::string& categoryId) const;

  // `http.Get` of one of the addresses above; the built-in base is answered in-process,
  // with the client's proxy set aside for that request. Throws what Get throws.
  void Get(platform::TNMHTTP& http, const std::string& address);

 private:
  std::string base_;
  BuiltInDirectory builtIn_;
};

}  // namespace dialog
