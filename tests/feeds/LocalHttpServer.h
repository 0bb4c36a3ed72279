#pragma once
// A real HTTP (or HTTPS) server on 127.0.0.1 for tests, on a port the system picks, serving
// the routes the test gives it. It records every request it receives, before answering it, so
// that a test can see what reached it (and through which proxy).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct ReceivedRequest {
  std::string method;
  std::string target;  // the path and query as received
  httplib::Headers headers;
};

struct TlsFiles {
  std::string certificate;
  std::string privateKey;
};

class LocalHttpServer {
 public:
  using Routes = std::function<void(httplib::Server&, LocalHttpServer&)>;

  // `routes` registers the handlers; a handler that waits should use WaitUnlessStopping so the
  // server can shut down. With `tls` the server speaks HTTPS with those files.
  explicit LocalHttpServer(const Routes& routes, const TlsFiles* tls = nullptr) {
    if (tls != nullptr) {
      server_ = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(),
                                                     tls->privateKey.c_str());
    } else {
      server_ = std::make_unique<httplib::Server>();
    }
    if (!server_->is_valid()) throw std::runtime_error("the test server could not be set up");
    // Kept-alive connections hold a worker until they time out; keep shutdown short.
    server_->set_keep_alive_timeout(1);
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      std::lock_guard lock(mutex_);
      requests_.push_back({request.method, request.target, request.headers});
      return httplib::Server::HandlerResponse::Unhandled;
    });
    routes(*server_, *this);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server could not bind 127.0.0.1");
    // The socket listens from here on; connections queue until the thread accepts them.
    thread_ = std::thread([this] {
      server_->listen_after_bind();
      listenEnded_ = true;
    });
    // stop() only reaches a server that has begun its accept loop.
    while (!server_->is_running() && !listenEnded_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~LocalHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    thread_.join();
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }

  // "http://127.0.0.1:<port>" + path (https for a TLS server).
  std::string Url(const std::string& path) const {
    return std::string(dynamic_cast<httplib::SSLServer*>(server_.get()) ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::vector<ReceivedRequest> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // Sleeps for `duration` from a handler; false (at once) when the server is shutting down.
  bool WaitUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, duration, [this] { return stopping_; });
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace testing_support
