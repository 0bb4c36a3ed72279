#include "dialog/BuiltInDirectory.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Resources.h"
#include "rssdir/DirectoryResponder.h"
#include "rssdir/DirectoryServer.h"
#include "rssdir/NewsDirectoryLoader.h"

namespace dialog {

BuiltInDirectory::BuiltInDirectory() = default;

BuiltInDirectory::~BuiltInDirectory() {
  if (server_) server_->Stop();
  if (thread_.joinable()) thread_.join();
}

int BuiltInDirectory::Port() {
  if (port_ != 0) return port_;
  const auto bytes = platform::FindResource("rssdir-feeds");
  if (bytes.empty()) throw std::runtime_error("the built-in news directory is missing");
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto responder = std::make_shared<const rssdir::DirectoryResponder>(rssdir::ParseNewsDirectory(text));
  // One dialog asks one request at a time; a small pool is plenty, and short keep-alives let
  // Stop return quickly when the dialog closes.
  rssdir::DirectoryServerLimits limits;
  limits.worker_threads = 2;
  limits.keep_alive_timeout = std::chrono::seconds(1);
  auto server = std::make_unique<rssdir::DirectoryServer>(std::move(responder), limits);
  const int port = server->Bind("127.0.0.1", 0);
  server_ = std::move(server);
  thread_ = std::thread([server = server_.get()] { server->Run(); });
  port_ = port;
  return port_;
}

}  // namespace dialog
