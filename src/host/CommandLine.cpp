#include "host/CommandLine.h"

#include <stdexcept>

#include "platform/Conversions.h"

RunMode ChooseMode(const std::string& firstArgument) {
  std::string argument = firstArgument;
  for (char& c : argument) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // The length is tested before a prefix is removed: a lone "S" or "C" means run.
  if (argument.size() < 2) return RunMode::Run;
  if (argument[0] == '/' || argument[0] == '-') argument.erase(0, 1);
  switch (argument.empty() ? '\0' : argument[0]) {
    case 'P': return RunMode::Preview;
    case 'C': return RunMode::Settings;
    case 'A': return RunMode::PasswordChange;
    default: return RunMode::Run;
  }
}

namespace {

// The options that XScreenSaver, MATE and Xfce pass with one dash.
bool IsDaemonOption(const std::string& argument) {
  return argument == "-root" || argument == "-window-id" || argument == "-window" || argument == "-fps" ||
         argument == "-no-fps";
}

// The number after the first colon of "/c:<number>": decimal digits only, below 2^64.
std::uint64_t SettingsOwner(const std::string& argument) {
  const std::size_t colon = argument.find(':');
  if (colon == std::string::npos || colon + 1 == argument.size()) return 0;
  std::uint64_t owner = 0;
  for (std::size_t i = colon + 1; i < argument.size(); ++i) {
    const char c = argument[i];
    if (c < '0' || c > '9' || owner > (UINT64_MAX - static_cast<std::uint64_t>(c - '0')) / 10) return 0;
    owner = owner * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return owner;
}

}  // namespace

std::uint64_t ParseWindowId(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.size() > 16) throw std::invalid_argument("'" + text + "' is not a window id");
  std::uint64_t id = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) throw std::invalid_argument("'" + text + "' is not a window id");
    const std::uint64_t base = hex ? 16 : 10;
    if (id > (UINT32_MAX - static_cast<std::uint64_t>(digit)) / base) {
      throw std::invalid_argument("'" + text + "' is not a window id");
    }
    id = id * base + static_cast<std::uint64_t>(digit);
  }
  if (id == 0) throw std::invalid_argument("'" + text + "' is not a window id");
  return id;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (!arguments.empty()) line.first = arguments[0];
  line.mode = ChooseMode(line.first);
  if (line.mode == RunMode::Settings) line.settingsOwner = SettingsOwner(line.first);
  const bool takesHandle = line.mode == RunMode::Preview || line.mode == RunMode::PasswordChange;
  // A developer option in first place still chooses the run mode, as any other text would.
  std::size_t index = line.first.rfind("--", 0) == 0 || IsDaemonOption(line.first) ? 0 : 1;
  if (takesHandle && arguments.size() > 1 && arguments[1].rfind("--", 0) != 0) {
    line.second = arguments[1];
    index = 2;
  }
  for (; index < arguments.size(); ++index) {
    // The daemons' one-dash spellings mean the same as ours.
    const std::string option = IsDaemonOption(arguments[index]) ? "-" + arguments[index] : arguments[index];
    auto value = [&]() -> const std::string& {
      if (index + 1 >= arguments.size()) throw std::invalid_argument("option " + option + " needs a value");
      return arguments[++index];
    };
    if (option == "--root") {
      line.options.root = true;
    } else if (option == "--window-id") {
      line.options.windowId = ParseWindowId(value());
    } else if (option == "--no-fps") {
      // The daemons pass it; no overlay is the default anyway.
    } else if (option == "--help") {
      line.options.help = true;
    } else if (option == "--install-xscreensaver") {
      line.options.installXScreensaver = true;
    } else if (option == "--fps") {
      line.options.showFps = true;
    } else if (option == "--window") {
      line.options.windowed = true;
    } else if (option == "--dump-frame") {
      line.options.dumpFrame = value();
    } else if (option == "--seconds") {
      line.options.seconds = StrToInt(value());
    } else if (option == "--weather-feed") {
      line.options.weatherFeed = value();
    } else if (option == "--forecast-api") {
      line.options.forecastApi = value();
    } else if (option == "--read-feed") {
      line.options.readFeed = value();
    } else if (option == "--rss-directory") {
      line.options.rssDirectory = value();
      // The dialog appends the lists' paths to it.
      while (line.options.rssDirectory.ends_with('/')) line.options.rssDirectory.pop_back();
      if (line.options.rssDirectory.empty()) throw std::invalid_argument("option " + option + " needs an address");
    } else if (option.rfind("--", 0) == 0) {
      throw std::invalid_argument("unknown option " + option);
    }
    // Anything else after the mode argument is ignored, as the host always did.
  }
  return line;
}
