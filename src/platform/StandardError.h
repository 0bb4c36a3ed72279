#pragma once
// What the program has to tell goes to standard error, one line a message, each line written in
// one piece so that the lines of processes running at once stay whole.
#include <string_view>

namespace platform {

inline constexpr std::string_view kProgramName = "lagoonia";

// Writes `source`, ": ", `message` and a line end. `source` is who speaks: the program, or the
// caption of a message box whose text is also shown on standard error.
void LogLine(std::string_view message, std::string_view source = kProgramName);

}  // namespace platform
