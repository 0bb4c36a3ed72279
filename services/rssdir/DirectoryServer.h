#pragma once
// A running directory service: an HTTP server with the directory mounted, a pool of worker
// threads and limits that keep slow or broken clients from holding it. Used by the standalone
// service.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "rssdir/DirectoryResponder.h"

namespace httplib {
class Server;
}

namespace rssdir {

struct DirectoryServerLimits {
  std::size_t worker_threads = 32;  // connections served at the same time
  std::chrono::seconds read_timeout{5};
  std::chrono::seconds write_timeout{5};
  std::chrono::seconds keep_alive_timeout{2};
  std::size_t keep_alive_requests = 100;
  std::size_t max_request_body = 8 * 1024;
};

struct RequestRecord {
  std::string remote_address;
  std::string method;
  std::string target;
  int status = 0;
};

class DirectoryServer {
 public:
  explicit DirectoryServer(std::shared_ptr<const DirectoryResponder> responder,
                           DirectoryServerLimits limits = {});
  ~DirectoryServer();  // stops a running server first
  DirectoryServer(const DirectoryServer&) = delete;
  DirectoryServer& operator=(const DirectoryServer&) = delete;

  // Called from the worker threads for every answered request. Set it before Run().
  void SetRequestLog(std::function<void(const RequestRecord&)> log);

  // Lets `mount` add routes of its own (another service on the same server). Before Run().
  void Mount(const std::function<void(httplib::Server&)>& mount);

  // Binds `address` (host name or IP) and `port`, 0 meaning any free port, and returns the
  // port bound. Throws std::runtime_error when the address cannot be bound.
  int Bind(const std::string& address, int port);

  // Serves on the bound port until Stop(); returns at once when Stop() came first. Once only.
  void Run();

  // Ends Run() from any thread and waits until it has returned (connections in progress are
  // finished first). Safe to call more than once, and before or without Run().
  void Stop();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::mutex mutex_;
  std::condition_variable run_finished_;
  bool bound_ = false;
  bool stop_requested_ = false;
  bool running_ = false;
  bool stop_sent_ = false;
};

}  // namespace rssdir
