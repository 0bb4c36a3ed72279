#pragma once
// Text in a named character encoding turned into UTF-8 by the system's converters, for the
// encodings the feeds do not decode themselves (KOI8-R, Shift_JIS, GB2312 and the like).
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// `bytes` in the encoding `charset` as UTF-8; each byte the encoding does not allow becomes
// U+FFFD. Nothing when the system does not know the encoding.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, std::string_view charset);

}  // namespace platform
