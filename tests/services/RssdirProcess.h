#pragma once
// Runs the real lagoonia-rssdir program for the tests.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace rssdir_test {

// A temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct FinishedRun {
  int exit_code = -1;  // -1: killed by a signal or did not finish in time
  std::string out;
  std::string err;
};

// Runs the program with `arguments` to its end (killing it after `limit`).
FinishedRun RunRssdir(const std::vector<std::string>& arguments,
                      std::chrono::seconds limit = std::chrono::seconds(20));

// A serving lagoonia-rssdir: started with `arguments` plus "--port 0" unless a port is among
// them, and ready once it has printed the address it serves on. Throws if it does not get there.
class RssdirProcess {
 public:
  explicit RssdirProcess(std::vector<std::string> arguments);
  ~RssdirProcess();  // SIGTERM, then SIGKILL if it lingers
  RssdirProcess(const RssdirProcess&) = delete;
  RssdirProcess& operator=(const RssdirProcess&) = delete;

  int Port() const { return port_; }
  const std::string& ServingLine() const { return serving_line_; }
  bool IsRunning();
  // Sends `signal_number` and waits; the exit code, or -1 when a signal ended it or it hung.
  int StopWith(int signal_number, std::chrono::seconds limit = std::chrono::seconds(20));
  std::string ErrorOutput() const;

 private:
  TempFolder folder_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string serving_line_;
};

}  // namespace rssdir_test
