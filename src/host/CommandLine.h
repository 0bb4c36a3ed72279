#pragma once
// The screensaver command line: the run mode chosen by the first argument, and the developer
// options that may follow it (Windows never passes them).
#include <optional>
#include <string>
#include <vector>

enum class RunMode { Run, Preview, Settings, PasswordChange };

// Letters a to z upper-cased; below 2 characters: run; one leading "/" or else "-" removed;
// the first character left decides: P preview, C settings, S run, A password change.
RunMode ChooseMode(const std::string& firstArgument);

struct DeveloperOptions {
  bool showFps = false;     // --fps: the frame-rate overlay
  bool windowed = false;    // --window: a window of the frame's size instead of full screen
  std::string dumpFrame;    // --dump-frame FILE: the last presented frame as PNG at the end
  std::optional<int> seconds;  // --seconds N: end the run by itself after N seconds
  std::string rssDirectory;    // --rss-directory URL: the settings dialog's news directory
  std::string weatherFeed;  // --weather-feed URL: ask this host for the weather feed instead of the built-in gateway
  std::string forecastApi;  // --forecast-api URL: the built-in gateway's forecast service
};

struct CommandLine {
  RunMode mode = RunMode::Run;
  std::string first;   // the mode argument, empty if absent
  std::string second;  // the window handle argument, empty if absent
  DeveloperOptions options;
};

// Reads argv[1..]. Options start with "--" and may stand anywhere after the mode argument;
// the second argument of preview and password change is the window handle. Throws
// std::invalid_argument for an option it does not know or one without its value.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// This process's own argv[1..], read back from the system (empty if it cannot be read).
std::vector<std::string> OwnArguments();
