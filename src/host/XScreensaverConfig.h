#pragma once
// The user's XScreenSaver settings file (~/.xscreensaver): our entry in its `programs:` list.
#include <filesystem>
#include <string>

enum class XScreensaverEntry { Added, AlreadyThere, FileCreated };

// The command the daemon runs for us.
inline constexpr const char* kXScreensaverCommand = "lagoonia --root";

// The file's text with our entry appended to the end of its `programs:` list (a list is
// appended when the file has none); every other line stays as it is. `added` tells whether
// anything changed: a list that already runs lagoonia is left alone.
std::string WithLagooniaEntry(const std::string& text, bool& added);

// Adds the entry to the file at `path` (created when missing), replacing it in one step.
// Throws std::runtime_error when it cannot be read or written.
XScreensaverEntry AddLagooniaEntry(const std::filesystem::path& path);
