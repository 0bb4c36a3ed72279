/*
 * Builds each line in one string and hands it to a single fwrite before flushing, rather than
 * writing the parts one by one.
 */
#include "platform/StandardError.h"

#include <cstdio>
#include <string>

namespace platform {

void LogLine(std::string_view message, std::string_view source) {
  std::string line;
  line.reserve(source.size() + 2 + message.size() + 1);
  line.append(source).append(": ").append(message).push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
