#pragma once
// A plain TCP connection to 127.0.0.1, for sending what no HTTP client would send.
#include <chrono>
#include <functional>
#include <string>

namespace rssdir_test {

class RawConnection {
 public:
  explicit RawConnection(int port);  // throws when it cannot connect
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // Sends what it can; false once the server has closed the connection.
  bool Send(const std::string& bytes);
  void CloseSending();
  // Reads until the server closes or `limit` passes.
  std::string ReadUntilClosed(std::chrono::milliseconds limit);
  // The status code of the first response line, or 0 when none came within `limit`.
  int ReadStatus(std::chrono::milliseconds limit);

 private:
  // Reads until `enough` says so, the server closes or `limit` passes.
  std::string Read(std::chrono::milliseconds limit, const std::function<bool(const std::string&)>& enough);

  int fd_ = -1;
};

}  // namespace rssdir_test
