#pragma once
// A real HTTP proxy for tests: Debian's tinyproxy, started in the foreground on a free
// 127.0.0.1 port with a generated configuration, stopped on destruction. Requests that pass
// through it carry a "Via" header naming kViaName, and its log lists every request line
// (CONNECT included).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "LoopbackPorts.h"
#include "TempDir.h"

namespace testing_support {

class LocalProxy {
 public:
  static constexpr const char* kProgram = "/usr/bin/tinyproxy";
  static constexpr const char* kViaName = "lagoonia-test-proxy";

  LocalProxy() {
    // The port is picked free and then bound by tinyproxy; another process may win it in
    // between, so a start that fails is tried again on another port.
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) TryStart(FreeLoopbackPort());
    if (pid_ <= 0) throw std::runtime_error("tinyproxy did not start; see " + LogPath());
  }

  ~LocalProxy() { Stop(); }

  LocalProxy(const LocalProxy&) = delete;
  LocalProxy& operator=(const LocalProxy&) = delete;

  int Port() const { return port_; }

  std::string Log() const {
    std::ifstream in(LogPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string LogPath() const { return (dir_.Path() / "tinyproxy.log").string(); }

  void TryStart(int port) {
    const std::string config = (dir_.Path() / "tinyproxy.conf").string();
    {
      std::ofstream out(config);
      out << "Port " << port << "\n"
          << "Listen 127.0.0.1\n"
          << "Timeout 30\n"
          << "MaxClients 20\n"
          << "Allow 127.0.0.1\n"
          << "ViaProxyName \"" << kViaName << "\"\n"
          << "LogLevel Info\n"
          << "LogFile \"" << LogPath() << "\"\n";
    }
    const std::string console = (dir_.Path() / "console.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, console.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::string argv0 = "tinyproxy", foreground = "-d", configFlag = "-c", configPath = config;
    char* argv[] = {argv0.data(), foreground.data(), configFlag.data(), configPath.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kProgram, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(std::string("cannot run ") + kProgram);
    pid_ = pid;
    port_ = port;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it gave up, most likely on the port
        pid_ = 0;
        return;
      }
      if (Accepts(port)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
  }

  static bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 250 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = 0;
  }

  TempDir dir_;
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace testing_support
