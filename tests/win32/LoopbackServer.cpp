#include "LoopbackServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>

namespace win32_test {
namespace {

// Codes that are not listed still get a reason phrase, "Status", so the status line keeps its
// three parts.
std::string ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

void SendAll(SOCKET socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // Each send is capped at 65536 bytes so the length fits the int that send takes. A failed or
    // zero-byte send ends the loop and leaves the rest unsent.
    const int chunk = send(socket, bytes.data() + sent, static_cast<int>(std::min<std::size_t>(bytes.size() - sent, 65536)), 0);
    if (chunk <= 0) return;
    sent += static_cast<std::size_t>(chunk);
  }
}

}  // namespace

LoopbackServer::LoopbackServer(Route route) : route_(std::move(route)) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("no Winsock");
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one.
  address.sin_port = 0;
  if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, 16) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  int length = sizeof(address);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  listener_ = listener;
  // The thread starts last, so Serve sees listener_ and port_ already set.
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
  closesocket(static_cast<SOCKET>(listener_));
  for (const std::uintptr_t socket : held_) closesocket(static_cast<SOCKET>(socket));
  WSACleanup();
}

std::vector<std::string> LoopbackServer::RequestLines() const {
  std::lock_guard lock(mutex_);
  return requestLines_;
}

void LoopbackServer::Serve() {
  const SOCKET listener = static_cast<SOCKET>(listener_);
  while (!stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener, &readable);
    // The 20 ms timeout bounds how long the destructor's join waits for the loop to notice stop_.
    timeval wait{0, 20000};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
    const SOCKET connection = accept(listener, nullptr, nullptr);
    if (connection == INVALID_SOCKET) continue;
    std::string request;
    char buffer[4096];
    // Only the head is read, up to the first blank line; any body the client sends is left unread.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int got = recv(connection, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    // For "GET /a HTTP/1.1\r\nHost: x\r\n\r\n" the line is "GET /a HTTP/1.1" and the headers are
    // "Host: x\r\n\r\n". With no "\r\n" at all, the whole text becomes the line and the headers
    // are empty.
    const std::string headers = lineEnd == std::string::npos ? std::string() : request.substr(lineEnd + 2);
    {
      std::lock_guard lock(mutex_);
      requestLines_.push_back(line);
    }
    const Answer answer = route_(line, headers);
    if (answer.silent) {
      // held_ is touched only here and in the destructor after the join, so it needs no lock.
      held_.push_back(connection);
      continue;
    }
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonOf(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
    // These two headers follow the route's own, so a route that sets either one sends it twice.
    head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    SendAll(connection, head);
    SendAll(connection, answer.body);
    // Half-closing after the body lets the client read to the end of the stream before the socket
    // goes away.
    shutdown(connection, SD_SEND);
    closesocket(connection);
  }
}

}  // namespace win32_test
