#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for the Windows client's tests: it reads each request's
// line and headers and writes the answer the test's route gives, then closes the connection.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace win32_test {

struct Answer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool silent = false;  // accept, read the request, never answer
};

class LoopbackServer {
 public:
  // Given the request line and the header lines (each ending in "\r\n").
  using Route = std::function<Answer(const std::string& requestLine, const std::string& headers)>;
  explicit LoopbackServer(Route route);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request lines received, in order.
  std::vector<std::string> RequestLines() const;

 private:
  void Serve();

  Route route_;
  std::uintptr_t listener_ = ~std::uintptr_t{0};
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requestLines_;
  std::vector<std::uintptr_t> held_;  // connections of silent answers, closed at the end
  std::thread thread_;
};

}  // namespace win32_test
