/*
 * Converts text in a named character set to UTF-8 through iconv. Converter owns the iconv handle
 * and closes it on every way out. ConvertToUtf8 feeds the input through a fixed buffer in passes
 * and replaces each byte iconv rejects with the replacement character, so any input in a known
 * charset yields a string.
 */
#include "platform/TextConversion.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

class Converter {
 public:
  // iconv_open reports failure as (iconv_t)-1, which valid() tests.
  explicit Converter(const std::string& charset) : handle_(iconv_open("UTF-8", charset.c_str())) {}
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

std::optional<std::string> ConvertToUtf8(std::string_view bytes, std::string_view charset) {
  if (charset.empty()) return std::nullopt;
  // Returns nullopt only for an empty or unknown charset.
  const Converter converter{std::string(charset)};
  if (!converter.valid()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() * 2);
  char buffer[4096];
  // iconv takes a non-const pointer but only reads the input.
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &to, &toLeft);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    // E2BIG just means the 4096-byte buffer filled up; what fits is already appended and the loop
    // runs again.
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A byte the encoding does not allow (EILSEQ) or a sequence cut off at the end (EINVAL).
    out += "\xEF\xBF\xBD";
    // Skips one byte and resets iconv's shift state, so "a\xFFb" read as ASCII gives "a", one
    // replacement character, then "b".
    ++in;
    --inLeft;
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace platform
