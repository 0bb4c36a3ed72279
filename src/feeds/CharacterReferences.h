#pragma once
// Character references as feeds write them: "&name;", "&#digits;" and "&#xhex;". Only a
// well-formed reference is one: a name of 2 to 31 ASCII letters and digits that starts with a
// letter, or a number that names a character of Unicode. Anything else that starts with "&" is
// text and stays as it is, so no title loses words to a stray ampersand.
#include <cstddef>
#include <string>
#include <string_view>

namespace feeds {

// Appends `cp` to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// When `text` starts with a well-formed reference, appends what it stands for to `out` (a name
// that is not known stays as written) and returns its length in bytes; otherwise appends
// nothing and returns 0.
std::size_t AppendReference(std::string& out, std::string_view text);

// Every well-formed reference of `text` decoded once, left to right; decoded text is not looked
// at again.
std::string DecodeReferences(std::string_view text);

}  // namespace feeds
