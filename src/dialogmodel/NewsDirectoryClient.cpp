/*
 * Builds the directory's two list addresses and fetches them. Requests under the built-in base are
 * answered from a parsed embedded copy, and all others go through TNMHTTP.
 */
#include "dialogmodel/NewsDirectoryClient.h"

#include <exception>
#include <utility>

#include "platform/Resources.h"
#include "platform/TNMHTTP.h"
#include "rssdir/DirectoryResponder.h"
#include "rssdir/NewsDirectoryLoader.h"

namespace dialog {
namespace {

constexpr std::string_view kCategoryListPath = "/rssdir/category.php";
constexpr std::string_view kFeedListPath = "/rssdir/rsslist.php?category_id=";

}  // namespace

NewsDirectoryClient::NewsDirectoryClient(std::string base) { SetBase(std::move(base)); }

NewsDirectoryClient::~NewsDirectoryClient() = default;

void NewsDirectoryClient::SetBase(std::string base) {
  // An empty base selects the built-in one, so Get then answers without a request.
  base_ = base.empty() ? std::string(kDirectoryBase) : std::move(base);
}

std::string NewsDirectoryClient::CategoryListAddress() const { return base_ + std::string(kCategoryListPath); }

std::string NewsDirectoryClient::FeedListAddress(const std::string& categoryId) const {
  return base_ + std::string(kFeedListPath) + categoryId;
}

const rssdir::DirectoryResponder& NewsDirectoryClient::BuiltIn() {
  // Parsed once and kept. After a failure builtIn_ stays empty, so the next call tries again.
  if (!builtIn_) {
    const auto bytes = platform::FindResource("rssdir-feeds");
    if (bytes.empty()) throw platform::ESockError("the built-in news directory is missing");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    try {
      builtIn_ = std::make_unique<const rssdir::DirectoryResponder>(rssdir::ParseNewsDirectory(text));
    } catch (const std::exception& error) {
      throw platform::ESockError(error.what());
    }
  }
  return *builtIn_;
}

std::string NewsDirectoryClient::Get(platform::TNMHTTP& http, const std::string& address) {
  // Applies only when the base is exactly the built-in one and the address starts with it. The
  // path after the base, for example "/rssdir/category.php", goes to the responder, and only the
  // body of its answer is used.
  if (base_ == kDirectoryBase && address.starts_with(base_)) {
    return BuiltIn().Respond(std::string_view(address).substr(base_.size())).body;
  }
  http.Get(address);
  return http.Body;
}

}  // namespace dialog
