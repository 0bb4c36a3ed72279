/*
 * Builds the directory lists' addresses from a base and fetches them through the HTTP client. A
 * request under the built-in base is rewritten to the in-process directory's loopback port, and a
 * scoped guard clears the client's proxy for that one request and restores it afterwards, also
 * when Get throws.
 */
#include "dialog/NewsDirectoryClient.h"

#include <exception>
#include <utility>

#include "platform/TNMHTTP.h"

namespace dialog {
namespace {

constexpr std::string_view kCategoryListPath = "/rssdir/category.php";
constexpr std::string_view kFeedListPath = "/rssdir/rsslist.php?category_id=";

// Sets the client's proxy aside while it lives.
class WithoutProxy {
 public:
  // Takes the proxy host and port out of the client, leaving them empty and 0, and puts them back
  // on destruction.
  explicit WithoutProxy(platform::TNMHTTP& http)
      : http_(http), proxy_(std::exchange(http.Proxy, {})), port_(std::exchange(http.ProxyPort, 0)) {}
  ~WithoutProxy() {
    http_.Proxy = std::move(proxy_);
    http_.ProxyPort = port_;
  }
  WithoutProxy(const WithoutProxy&) = delete;
  WithoutProxy& operator=(const WithoutProxy&) = delete;

 private:
  platform::TNMHTTP& http_;
  std::string proxy_;
  int port_;
};

}  // namespace

NewsDirectoryClient::NewsDirectoryClient(std::string base) { SetBase(std::move(base)); }

void NewsDirectoryClient::SetBase(std::string base) {
  base_ = base.empty() ? std::string(kDirectoryBase) : std::move(base);
}

std::string NewsDirectoryClient::CategoryListAddress() const { return base_ + std::string(kCategoryListPath); }

std::string NewsDirectoryClient::FeedListAddress(const std::string& categoryId) const {
  return base_ + std::string(kFeedListPath) + categoryId;
}

void NewsDirectoryClient::Get(platform::TNMHTTP& http, const std::string& address) {
  // Another base, or an address not under this one, is fetched as given, proxy and all.
  if (base_ != kDirectoryBase || !address.starts_with(base_)) {
    http.Get(address);
    return;
  }
  int port = 0;
  try {
    // The first such request starts the built-in directory; later ones reuse its port.
    port = builtIn_.Port();
  } catch (const std::exception& error) {
    // To the tab this is a directory that cannot be reached, like any other.
    throw platform::ESockError(error.what());
  }
  const std::string local = "http://127.0.0.1:" + std::to_string(port) + address.substr(base_.size());
  const WithoutProxy direct(http);
  http.Get(local);
}

}  // namespace dialog
