#pragma once
// Loopback ports for tests: a free one to hand to a server that binds it itself, one that
// refuses connections, and one that accepts them but never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

// A TCP socket bound to 127.0.0.1 on a port the system picks; closed on destruction.
class LoopbackSocket {
 public:
  LoopbackSocket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      close(fd_);
      throw std::runtime_error("bind on 127.0.0.1 failed");
    }
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackSocket() {
    if (fd_ >= 0) close(fd_);
  }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  int Port() const { return port_; }
  int Fd() const { return fd_; }

 private:
  int fd_;
  int port_ = 0;
};

// A port that nothing listens on at the moment of the call (bound, then released).
inline int FreeLoopbackPort() { return LoopbackSocket().Port(); }

// A server that lets clients connect (the kernel completes the handshake into its backlog) and
// then never reads or writes a byte: the shape of a hung web server.
class SilentServer {
 public:
  SilentServer() {
    if (listen(socket_.Fd(), 16) != 0) throw std::runtime_error("listen failed");
  }
  int Port() const { return socket_.Port(); }

 private:
  LoopbackSocket socket_;
};

}  // namespace testing_support
