#pragma once
// The news directory the program carries: the directory service's own code, serving the
// embedded copy of its data on a loopback port of this process, so the RSS News tab has a
// directory even where no service of ours can be reached. Started on first use; stopped (and
// its thread joined) when destroyed.
#include <memory>
#include <thread>

namespace rssdir {
class DirectoryServer;
}

namespace dialog {

class BuiltInDirectory {
 public:
  BuiltInDirectory();
  ~BuiltInDirectory();
  BuiltInDirectory(const BuiltInDirectory&) = delete;
  BuiltInDirectory& operator=(const BuiltInDirectory&) = delete;

  // The port on 127.0.0.1 it answers on, starting it on the first call. Throws
  // std::runtime_error when the embedded data cannot be read or no port can be bound.
  int Port();

 private:
  std::unique_ptr<rssdir::DirectoryServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace dialog
