/*
 * Opens a blocking TCP connection to the loopback address so a test can write raw bytes and read
 * back whatever the server answers. Reading goes through one private loop that waits with poll
 * against a single deadline. The loop stops when a caller's predicate says so, when the server
 * closes, or when the deadline passes. ReadUntilClosed and ReadStatus differ only in that
 * predicate. The object owns the socket and closes it in the destructor.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace rssdir_test {

RawConnection::RawConnection(int port) {
  // SOCK_CLOEXEC keeps the socket out of any program a test starts while the connection is open.
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The destructor does not run when a constructor throws, so the socket is closed here before
  // throwing.
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
    throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a write to a connection the server has closed fail with an error instead
    // of raising SIGPIPE, which would end the test process; send may take only part of the bytes,
    // hence the loop.
    const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Half-closes the connection: the server sees the end of input, while its replies can still be
// read.
void RawConnection::CloseSending() { shutdown(fd_, SHUT_WR); }

std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds limit) {
  return Read(limit, [](const std::string&) { return false; });
}

int RawConnection::ReadStatus(std::chrono::milliseconds limit) {
  const std::string received = Read(
      limit, [](const std::string& text) { return text.find("\r\n") != std::string::npos; });
  // "HTTP/1.1 200 OK"
  if (!received.starts_with("HTTP/1.") || received.size() < 12) return 0;
  // "HTTP/1.1 " is 9 characters, so atoi starts at the code and stops at the blank after it:
  // "HTTP/1.1 414 URI Too Long" gives 414. A reply shorter than 12 bytes cannot hold three digits
  // and gives 0.
  return std::atoi(received.c_str() + 9);
}

std::string RawConnection::Read(std::chrono::milliseconds limit,
                                const std::function<bool(const std::string&)>& enough) {
  std::string received;
  // The deadline is fixed once, so each wait uses only the time left and the whole read never runs
  // past `limit`.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd_, POLLIN, 0};
    // A poll time-out or error ends the read with whatever has arrived so far.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    // recv returns 0 once the server has closed its side, and a negative value on error.
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
    if (enough(received)) break;
  }
  return received;
}

}  // namespace rssdir_test
