#pragma once
// A throw-away certificate for 127.0.0.1 and its key, made with the openssl program in a
// temporary folder: a TLS server that no system certificate vouches for.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "TempDir.h"

namespace testing_support {

class SelfSignedCertificate {
 public:
  SelfSignedCertificate() {
    files_.certificate = (dir_.Path() / "cert.pem").string();
    files_.privateKey = (dir_.Path() / "key.pem").string();
    std::vector<std::string> args = {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                      "-days", "2", "-subj", "/CN=127.0.0.1",
                                      "-addext", "subjectAltName=IP:127.0.0.1",
                                      "-keyout", files_.privateKey, "-out", files_.certificate};
    std::vector<char*> argv;
    // argv points into the strings in args, so args must outlive the spawn; posix_spawnp also
    // needs the null that ends the list.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends openssl's output to /dev/null so its progress text stays out of the test log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Throws on any failure: a failed spawn, a failed wait, a death by signal or a nonzero exit.
    // When the spawn fails, the short-circuit skips waitpid.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      throw std::runtime_error("openssl could not make a test certificate");
    }
  }

  const TlsFiles& Files() const { return files_; }

 private:
  TempDir dir_;
  TlsFiles files_;
};

}  // namespace testing_support
