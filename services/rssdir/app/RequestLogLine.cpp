/*
 * Builds a log line by escaping each field that comes from the client on its own, so no field can
 * hold a blank, a newline or a raw backslash that would blur the spaces between fields.
 */
#include "rssdir/app/RequestLogLine.h"

#include <cstddef>

namespace rssdir {
namespace {

// The cap applies to each field separately, counting input bytes before escaping.
constexpr std::size_t kMaxLoggedBytes = 300;

std::string Printable(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMaxLoggedBytes; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Backslash is escaped too, so "\x" in the output always marks an escape. For example, a space
    // becomes \x20 and a newline \x0a.
    if (byte > 0x20 && byte < 0x7f && byte != '\\') {
      out += static_cast<char>(byte);
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
    }
  }
  if (text.size() > kMaxLoggedBytes) out += "...";
  return out;
}

}  // namespace

std::string RequestLogLine(const RequestRecord& record) {
  return Printable(record.remote_address) + ' ' + Printable(record.method) + ' ' +
         Printable(record.target) + ' ' + std::to_string(record.status) + '\n';
}

}  // namespace rssdir
