// The time format of a locale, from the C library's LC_TIME data.
#include <langinfo.h>
#include <locale.h>

#include <string>
#include <utility>

#include "platform/TimeFormat.h"

namespace platform {

// Unknown locale names fall back to "C"; only when even that fails is the fixed "HH:mm" used.
TimeFormat TimeFormat::OfLocale(const char* name) {
  locale_t locale = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
  }
  if (locale == static_cast<locale_t>(nullptr)) return TimeFormat("HH:mm");
  // Copied into strings before freelocale, which may invalidate what nl_langinfo_l returned.
  const std::string timeFormat = nl_langinfo_l(T_FMT, locale);
  const std::string ampmFormat = nl_langinfo_l(T_FMT_AMPM, locale);
  std::string am = nl_langinfo_l(AM_STR, locale);
  std::string pm = nl_langinfo_l(PM_STR, locale);
  freelocale(locale);
  // A locale with no AM or PM strings still gets labels for a 12-hour picture.
  if (am.empty() && pm.empty()) {
    am = "AM";
    pm = "PM";
  }
  const std::string picture = PictureFromStrftime(timeFormat, ampmFormat, timeFormat);
  // An empty picture from PictureFromStrftime also falls back to "HH:mm".
  return TimeFormat(picture.empty() ? "HH:mm" : picture, std::move(am), std::move(pm));
}

}  // namespace platform
