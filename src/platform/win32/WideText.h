#pragma once
// Text between our byte strings and Windows' UTF-16, and the system's error texts.
#include <string>
#include <string_view>

namespace platform::win32 {

// UTF-16 of `text`: valid UTF-8 sequences as UTF-8, every other byte as Windows-1252, as text is
// drawn everywhere else in the program.
std::wstring Widen(std::string_view text);
// UTF-8 of UTF-16 text (an unpaired surrogate becomes U+FFFD).
std::string Narrow(std::wstring_view text);

// The system's message for an error code (GetLastError, HRESULT, WinHTTP), without a line end;
// the code in hexadecimal where the system has no message for it.
std::string ErrorText(unsigned long code);

}  // namespace platform::win32
