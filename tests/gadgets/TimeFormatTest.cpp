// The clock's time text: the locale's strftime format turned into a picture without seconds,
// and the picture applied to a time without allocating.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/TimeFormat.h"

namespace {

TEST(TimeFormat, LocaleFormatsBecomePicturesWithoutSeconds) {
  const struct {
    const char* timeFormat;
    const char* ampmFormat;
    const char* picture;
  } cases[] = {
      {"%r", "%I:%M:%S %p", "h:mm tt"},           // en_US: a 12-hour clock
      {"%T", "", "HH:mm"},                        // de_DE
      {"%H:%M:%S", "%I:%M:%S %p", "HH:mm"},       // C
      {"%k.%M.%S", "", "H.mm"},                   // an hour without its leading zero
      {"%-H:%M:%S", "", "H:mm"},
      {"%l:%M:%S %P", "", "h:mm tt"},
      {"%p %I:%M:%S", "", "tt h:mm"},             // the designator first
      {"%R", "", "HH:mm"},
      {"%H h %M", "", "HH 'h' mm"},               // letters of the picture are quoted
      {"%H:%M:%S %Z", "", "HH:mm"},               // a zone has no place in the time of day
  };
  for (const auto& row : cases) {
    const std::string picture = platform::TimeFormat::PictureFromStrftime(row.timeFormat, row.ampmFormat, row.timeFormat);
    EXPECT_EQ(platform::TimeFormat(picture).Picture(), row.picture) << row.timeFormat;
  }
  // %X names the locale's own time format; one that names itself ends, with nothing.
  EXPECT_EQ(platform::TimeFormat::PictureFromStrftime("%X", "", "%H:%M:%S"), "HH:mm:ss");
  EXPECT_EQ(platform::TimeFormat::PictureFromStrftime("%X", "%r", "%X"), "");
}

TEST(TimeFormat, PicturesWriteTheTimeTextsOfTheClock) {
  const struct {
    const char* picture;
    int hour, minute;
    const char* text;
  } cases[] = {
      {"h:mm tt", 9, 5, "9:05 AM"},   {"h:mm tt", 22, 45, "10:45 PM"}, {"h:mm tt", 0, 0, "12:00 AM"},
      {"h:mm tt", 12, 30, "12:30 PM"}, {"hh:mm t", 9, 5, "09:05 A"},   {"HH:mm", 22, 45, "22:45"},
      {"HH:mm", 9, 5, "09:05"},       {"H:mm", 9, 5, "9:05"},          {"H:m", 0, 7, "0:7"},
      {"HH'h'mm", 22, 45, "22h45"},   {"h:mm:ss tt", 9, 5, "9:05 AM"}, {"HH:mm:ss", 23, 59, "23:59"},
  };
  for (const auto& row : cases) {
    const platform::TimeFormat format(row.picture);
    std::array<char, 256> buffer;
    const std::size_t length = format.Write({row.hour, row.minute, 58}, buffer);
    EXPECT_EQ(std::string(buffer.data(), length), row.text) << row.picture;
    EXPECT_EQ(buffer[length], '\0');
  }
}

TEST(TimeFormat, DesignatorsAreTheLocalesAndATextIsCutToItsBuffer) {
  const platform::TimeFormat format("h:mm tt", "vorm.", "nachm.");
  std::array<char, 256> buffer;
  EXPECT_EQ(std::string(buffer.data(), format.Write({15, 20, 0}, buffer)), "3:20 nachm.");
  std::array<char, 5> small;
  EXPECT_EQ(format.Write({15, 20, 0}, small), 4u);
  EXPECT_EQ(std::string(small.data()), "3:20");
  std::array<char, 1> none;
  EXPECT_EQ(format.Write({15, 20, 0}, none), 0u);
  EXPECT_EQ(none[0], '\0');
}

TEST(TimeFormat, TheCLocaleAndUnknownLocalesGiveA24HourClock) {
  for (const char* name : {"C", "C.UTF-8", "POSIX", "xx_NOWHERE.UTF-8"}) {
    const platform::TimeFormat format = platform::TimeFormat::OfLocale(name);
    EXPECT_EQ(format.Picture(), "HH:mm") << name;
  }
}

}  // namespace
