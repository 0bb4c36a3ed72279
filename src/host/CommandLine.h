#pragma once
// The screensaver command line: the run mode chosen by the first argument, and the developer
// options that may follow it (Windows never passes them).
#include <cstdint>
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
  // Where a screensaver daemon's run draws. -root/--root: in $XSCREENSAVER_WINDOW, else the
  // root window; -window-id/--window-id ID (decimal or 0x hexadecimal) wins over it.
  // -window is --window; -fps is --fps; -no-fps is accepted and changes nothing.
  bool root = false;
  std::optional<std::uint64_t> windowId;
  bool help = false;                // --help: the usage on standard output
  bool installXScreensaver = false;  // --install-xscreensaver: add us to ~/.xscreensaver
  std::string rssDirectory;    // --rss-directory URL: the settings dialog's news directory
  std::string weatherFeed;  // --weather-feed URL: ask this host for the weather feed instead of the built-in gateway
  std::string forecastApi;  // --forecast-api URL: the built-in gateway's forecast service
  std::string readFeed;     // --read-feed URL: print the feed at URL as the ticker reads it
};

struct CommandLine {
  RunMode mode = RunMode::Run;
  std::string first;   // the mode argument, empty if absent
  std::string second;  // the window handle argument, empty if absent
  // The settings mode's owner window, from "/c:<number>" as the display control panel passes
  // it; 0 when there is none or the text after the colon is not a decimal number.
  std::uint64_t settingsOwner = 0;
  DeveloperOptions options;
};

// Reads argv[1..]. Options start with "--" and may stand anywhere after the mode argument;
// the second argument of preview and password change is the window handle. Throws
// std::invalid_argument for an option it does not know or one without its value.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// An X11 window id in decimal or 0x hexadecimal (XIDs fit in 32 bits); throws
// std::invalid_argument for anything else, 0 included.
std::uint64_t ParseWindowId(const std::string& text);

