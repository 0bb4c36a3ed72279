/*
 * Turns the argument list into ServiceOptions in one pass from left to right. Each option takes
 * its value either as "--name=value" in the same argument or from the next argument. An unknown
 * option, a stray argument, a repeated single-use option or an empty value throws UsageError at
 * once. ServiceOptions supplies the defaults for anything not given.
 */
#include "rssdir/app/CommandLine.h"

#include <cstddef>

namespace rssdir {
namespace {

int ParsePort(const std::string& text) {
  // Five digits at most means stoi cannot overflow, and signs or blanks are refused. "99999"
  // passes this test and fails the next one, while "00080" gives 80.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
    throw UsageError("the port must be a number from 0 to 65535, not \"" + text + "\"");
  }
  const int port = std::stoi(text);
  if (port > 65535) throw UsageError("the port must be a number from 0 to 65535, not \"" + text + "\"");
  return port;
}

}  // namespace

ServiceOptions ParseCommandLine(const std::vector<std::string>& arguments) {
  ServiceOptions options;
  bool port_given = false;
  bool bind_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    // Only "--" names are split at "=": "-h=x" stays whole and is reported as an unknown option,
    // and "--port=" gives an empty value that ParsePort refuses.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    const auto take_value = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
      // The next argument is taken even if it looks like an option, so "--data --quiet" sets the
      // data file to "--quiet".
      return arguments[++i];
    };
    // --port and --bind are tracked with flags, while --data and --forecast-api use their
    // optional's engaged state.
    const auto once = [&](bool& given) {
      if (given) throw UsageError(name + " is given twice");
      given = true;
    };

    if (name == "--help" || name == "-h") {
      if (value) throw UsageError(name + " takes no value");
      // Parsing goes on after --help, so a later bad argument is still reported as a usage error.
      options.show_help = true;
    } else if (name == "--quiet") {
      if (value) throw UsageError(name + " takes no value");
      options.quiet = true;
    } else if (name == "--port") {
      once(port_given);
      options.port = ParsePort(take_value());
    } else if (name == "--bind") {
      once(bind_given);
      options.bind_address = take_value();
      if (options.bind_address.empty()) throw UsageError("--bind needs an address");
    } else if (name == "--data") {
      if (options.data_file) throw UsageError(name + " is given twice");
      options.data_file = take_value();
      if (options.data_file->empty()) throw UsageError("--data needs a file name");
    } else if (name == "--forecast-api") {
      if (options.forecast_api) throw UsageError(name + " is given twice");
      options.forecast_api = take_value();
      if (options.forecast_api->empty()) throw UsageError("--forecast-api needs an address");
    } else if (name.starts_with("-")) {
      throw UsageError("unknown option " + name);
    } else {
      throw UsageError("unexpected argument \"" + name + "\"");
    }
  }
  return options;
}

std::string UsageText() {
  return "Usage: lagoonia-rssdir [--port N] [--bind ADDRESS] [--data FILE] [--forecast-api URL] [--quiet]\n"
         "Serves Lagoonia's news directory over HTTP: /rssdir/category.php and\n"
         "/rssdir/rsslist.php?category_id=ID, and the weather feed /forecastrss?p=CODE&u=UNIT.\n"
         "  --port N        TCP port to listen on (default " +
         std::to_string(ServiceOptions::kDefaultPort) +
         "; 0 picks a free one)\n"
         "  --bind ADDRESS  address to listen on (default 127.0.0.1)\n"
         "  --data FILE     directory data file (default: the built-in directory)\n"
         "  --forecast-api URL  the forecast service behind the weather feed\n"
         "                  (default https://api.open-meteo.com)\n"
         "  --quiet         do not log requests on stderr\n"
         "  --help          show this help and exit\n";
}

}  // namespace rssdir
