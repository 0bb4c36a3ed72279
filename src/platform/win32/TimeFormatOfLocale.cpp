// The time format of a locale from Windows' own locale data, whose short time format is
// already a picture in the notation TimeFormat reads ("h:mm tt", "HH:mm").
#include <windows.h>

#include <string>

#include "platform/TimeFormat.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

std::wstring LocaleText(const wchar_t* locale, LCTYPE type) {
  wchar_t buffer[128] = {};
  const int length = GetLocaleInfoEx(locale, type, buffer, static_cast<int>(std::size(buffer)));
  return length > 1 ? std::wstring(buffer, static_cast<std::size_t>(length) - 1) : std::wstring();
}

}  // namespace

TimeFormat TimeFormat::OfLocale(const char* name) {
  // "" names the user's locale, as the empty name names the environment's on Linux.
  const std::wstring wanted = name != nullptr ? win32::Widen(name) : std::wstring();
  const wchar_t* locale = wanted.empty() ? LOCALE_NAME_USER_DEFAULT : wanted.c_str();
  std::wstring picture = LocaleText(locale, LOCALE_SSHORTTIME);
  if (picture.empty()) picture = LocaleText(locale, LOCALE_STIMEFORMAT);
  if (picture.empty()) return TimeFormat("HH:mm");
  std::string am = win32::Narrow(LocaleText(locale, LOCALE_S1159));
  std::string pm = win32::Narrow(LocaleText(locale, LOCALE_S2359));
  if (am.empty() && pm.empty()) {
    am = "AM";
    pm = "PM";
  }
  return TimeFormat(win32::Narrow(picture), std::move(am), std::move(pm));
}

}  // namespace platform
