#include "rssdir/DirectoryServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <stdexcept>
#include <utility>

#include "rssdir/DirectoryHttpMount.h"

namespace rssdir {

DirectoryServer::DirectoryServer(std::shared_ptr<const DirectoryResponder> responder,
                                 DirectoryServerLimits limits)
    : server_(std::make_unique<httplib::Server>()) {
  MountDirectory(*server_, std::move(responder));

  const std::size_t threads = limits.worker_threads == 0 ? 1 : limits.worker_threads;
  // The server takes ownership of the queue it is handed and deletes it when it stops.
  server_->new_task_queue = [threads] {
    return std::make_unique<httplib::ThreadPool>(threads).release();
  };
  server_->set_read_timeout(limits.read_timeout);
  server_->set_write_timeout(limits.write_timeout);
  server_->set_keep_alive_timeout(limits.keep_alive_timeout.count());
  server_->set_keep_alive_max_count(limits.keep_alive_requests);
  server_->set_payload_max_length(limits.max_request_body);
  // Address reuse only: a second service on the same port must fail, not share the port.
  server_->set_socket_options([](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("Internal Server Error\n", "text/plain; charset=utf-8");
      });
}

DirectoryServer::~DirectoryServer() { Stop(); }

void DirectoryServer::SetRequestLog(std::function<void(const RequestRecord&)> log) {
  server_->set_logger([log = std::move(log)](const httplib::Request& request,
                                             const httplib::Response& response) {
    log(RequestRecord{request.remote_addr, request.method, request.target, response.status});
  });
}

void DirectoryServer::Mount(const std::function<void(httplib::Server&)>& mount) { mount(*server_); }

int DirectoryServer::Bind(const std::string& address, int port) {
  int bound_port = port;
  if (port == 0) {
    bound_port = server_->bind_to_any_port(address);
  } else if (!server_->bind_to_port(address, port)) {
    bound_port = -1;
  }
  if (bound_port <= 0) {
    throw std::runtime_error("cannot listen on " + address + " port " + std::to_string(port));
  }
  std::lock_guard lock(mutex_);
  bound_ = true;
  return bound_port;
}

void DirectoryServer::Run() {
  {
    std::lock_guard lock(mutex_);
    if (!bound_) throw std::logic_error("DirectoryServer::Run before Bind");
    if (stop_requested_ || running_) return;
    running_ = true;
  }
  // Marks the end of Run even when serving throws, so that Stop() never waits forever.
  struct FinishedMark {
    DirectoryServer& owner;
    ~FinishedMark() {
      // Notified under the lock: once Stop sees the flag it may destroy the server, so
      // nothing of it may be touched after the lock is released.
      std::lock_guard lock(owner.mutex_);
      owner.running_ = false;
      owner.run_finished_.notify_all();
    }
  } finished{*this};
  server_->listen_after_bind();
}

void DirectoryServer::Stop() {
  std::unique_lock lock(mutex_);
  stop_requested_ = true;
  while (running_) {
    // The server can only be told to stop once it has begun listening, and only once.
    if (!stop_sent_ && server_->is_running()) {
      server_->stop();
      stop_sent_ = true;
    }
    run_finished_.wait_for(lock, std::chrono::milliseconds(10));
  }
}

}  // namespace rssdir
