/*
 * Turns an error code into the system's text for it, narrowed with Narrow, with trailing line
 * breaks, spaces and full stops removed. When there is no text, it gives the code in hex, so
 * 0x1234 becomes "error 0x1234".
 */
#include <windows.h>

#include <cstdio>

#include "platform/win32/WideText.h"

namespace platform::win32 {

std::string ErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // WinHTTP's own errors (12001 to 12199) have their texts in its module.
  HMODULE module = nullptr;
  if (code > 12000 && code < 12200) {
    module = GetModuleHandleW(L"winhttp.dll");
    if (module != nullptr) flags |= FORMAT_MESSAGE_FROM_HMODULE;
  }
  // Language 0 lets the system choose the language. The system allocates the buffer, which is
  // freed with LocalFree.
  const DWORD length = FormatMessageW(flags, module, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) text = Narrow(std::wstring_view(buffer, length));
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "error 0x%lX", code);
    text = hex;
  }
  return text;
}

}  // namespace platform::win32
