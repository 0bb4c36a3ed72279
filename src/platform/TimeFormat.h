#pragma once
// A locale's way of writing the time of day without seconds, kept as a picture in the notation
// of Windows time formats ("h:mm tt", "HH:mm"), so that the clock gadget's branch on the text's
// length sees the texts it was designed for ("9:05 AM", "22:45").
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LocalTime.h"

namespace platform {

class TimeFormat {
 public:
  // `picture`: "h"/"hh" hour of 12 without/with a leading zero, "H"/"HH" hour of 24, "m"/"mm"
  // minute, "s"/"ss" second, "t"/"tt" the first letter of the designator/the whole designator,
  // '...' quoted text; any other character stands for itself. Seconds are taken out with the
  // separator before them, as a format without seconds has them.
  explicit TimeFormat(std::string_view picture, std::string am = "AM", std::string pm = "PM");

  // The time format of the locale `name` from the C library's LC_TIME data ("" names the locale
  // the environment chooses: LC_ALL, LC_TIME, LANG); the "C" locale's when it is not installed.
  static TimeFormat OfLocale(const char* name);

  // Turns a strftime format into a picture. %r, %T, %R and %X are expanded (%r and %X from the
  // two locale formats given), %H gives HH, %k gives H, %I and %l give h (a 12-hour clock is
  // written without a leading zero, "9:05 AM"), %M mm, %S ss, %p and %P tt; other directives
  // are dropped, and so are the spaces they leave at either end.
  static std::string PictureFromStrftime(std::string_view format, std::string_view ampmFormat,
                                         std::string_view timeFormat);

  // Writes `time` into `out`, cut to fit and always terminated by a NUL; returns the length.
  // Allocates nothing.
  std::size_t Write(const WallTime& time, std::span<char> out) const;

  // The picture as used, without seconds.
  const std::string& Picture() const { return picture_; }
  const std::string& Am() const { return am_; }
  const std::string& Pm() const { return pm_; }

 private:
  enum class Field { Text, Hour12, Hour12Padded, Hour24, Hour24Padded, Minute, MinutePadded,
                     Second, SecondPadded, DesignatorLetter, Designator };
  struct Token {
    Field field = Field::Text;
    std::string text;  // for Field::Text
  };
  static std::vector<Token> Tokenize(std::string_view picture);
  static void RemoveSeconds(std::vector<Token>& tokens);
  static std::string Describe(const std::vector<Token>& tokens);

  std::vector<Token> tokens_;
  std::string picture_;
  std::string am_;
  std::string pm_;
};

}  // namespace platform
