#pragma once
// The command line of lagoonia-rssdir.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rssdir {

struct ServiceOptions {
  static constexpr int kDefaultPort = 8711;

  int port = kDefaultPort;  // 0: any free port
  std::string bind_address = "127.0.0.1";
  std::optional<std::string> data_file;  // none: the built-in directory
  std::optional<std::string> forecast_api;  // none: the weather gateway's own default
  bool quiet = false;
  bool show_help = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `arguments` excludes the program name. Throws UsageError on anything it does not understand.
ServiceOptions ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace rssdir
