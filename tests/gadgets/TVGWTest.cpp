// The weather gadget: the two icons from the sheet, codes above 47 shown and stored as 48, and
// the two temperature texts with the degree sign.
#include <gtest/gtest.h>

#include "GadgetFixture.h"
#include "gadgets/TVGW.h"
#include "sprites/TVMV.h"

namespace gadget_test {
namespace {

constexpr int kX = 571;
constexpr int kY = 698;
constexpr int kIcon = 52;
constexpr int kFont = 20;
const RECT kTodayIcon{kX + 94, kY + 8, kX + 94 + kIcon, kY + 8 + kIcon};
const RECT kTomorrowIcon{kX + 206, kY + 8, kX + 206 + kIcon, kY + 8 + kIcon};
// Where each text may show: today's left of tomorrow's icon, tomorrow's left of the panel's
// border (whose inner edge is at X + 333; the clock begins at X + 336).
constexpr int kTodayRight = kX + 204;
constexpr int kTomorrowRight = kX + 332;

struct WeatherFixture : GadgetFixture {
  WeatherFixture() {
    sheet = MakeWeatherSheet();
    weather = MakeGadget<TVGW>(kX, kY);
    weather->WeatherPicVCL = sheet;
  }

  Pixels Frame() {
    FillBack(0);
    weather->DrawGadgetWeather();
    return Back();
  }

  Pixels Icon(int frame) { return Read(sheet->FrameSurface(frame)); }

  // The largest font, from the gadget's 20 pixels down to 12, in which `text` fits the room
  // from `left` to `right`; 12 when none does.
  int FittingHeight(std::string_view text, int left, int right) {
    int height = kFont;
    while (height > 12 && reference.Width(text, height) > right - left) --height;
    return height;
  }

  // `text` as the gadget should write it at (left, kY + 29): in the largest font that fits, on
  // the baseline of the 20-pixel font.
  void Text(std::string_view text, int left, int right) {
    const int height = FittingHeight(text, left, right);
    const int top = kY + 29 + reference.Ascent(kFont) - reference.Ascent(height);
    reference.Text(left, top, text, height, 0xFFFFFF);
  }

  // The two texts as the gadget should write them, on black.
  Pixels Texts(std::string_view today, std::string_view tomorrow) {
    reference.Clear();
    Text(today, kX + 153, kTodayRight);
    Text(tomorrow, kX + 265, kTomorrowRight);
    return reference.Read();
  }

  TVMV* sheet = nullptr;
  TVGW* weather = nullptr;
};

// Everything but the two icons.
Pixels WithoutIcons(Pixels pixels) {
  for (const RECT& icon : {kTodayIcon, kTomorrowIcon}) {
    for (int y = icon.top; y < icon.bottom; ++y) {
      for (int x = icon.left; x < icon.right; ++x) pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = 0;
    }
  }
  return pixels;
}

TEST_F(WeatherFixture, TheSheetHasFortyNineDistinctPictures) {
  ASSERT_EQ(sheet->FrameCount(), 49);
  EXPECT_NE(Icon(47), Icon(48));
  EXPECT_NE(Icon(32), Icon(48));
}

TEST_F(WeatherFixture, AFreshGadgetShowsNotAvailableTwiceAndNaTexts) {
  EXPECT_EQ(weather->GetTodayCode(), 48);
  EXPECT_EQ(weather->GetTomorrowCode(), 48);
  EXPECT_EQ(weather->RefreshCounter, 0);
  const Pixels frame = Frame();
  EXPECT_EQ(Region(frame, kTodayIcon), Icon(48));
  EXPECT_EQ(Region(frame, kTomorrowIcon), Icon(48));
  const Pixels texts = Texts("NA\xB0", "NA...NA\xB0");
  ASSERT_GT(Lit(texts, RECT{0, 0, kScreenWidth, kScreenHeight}), 100);
  EXPECT_EQ(WithoutIcons(frame), WithoutIcons(texts));
}

TEST_F(WeatherFixture, CodesAboveFortySevenDrawAndStoreFortyEight) {
  const struct {
    int code, picture, storedAfter;
  } cases[] = {{3200, 48, 48}, {49, 48, 48}, {48, 48, 48}, {47, 47, 47}, {32, 32, 32}, {0, 0, 0}};
  for (const auto& row : cases) {
    weather->SetTodayCode(row.code);
    weather->SetTomorrowCode(row.code);
    const Pixels frame = Frame();
    EXPECT_EQ(Region(frame, kTodayIcon), Icon(row.picture)) << row.code;
    EXPECT_EQ(Region(frame, kTomorrowIcon), Icon(row.picture)) << row.code;
    EXPECT_EQ(weather->GetTodayCode(), row.storedAfter) << row.code;
    EXPECT_EQ(weather->GetTomorrowCode(), row.storedAfter) << row.code;
  }
  weather->SetTodayCode(20);
  weather->SetTomorrowCode(36);
  const Pixels frame = Frame();
  EXPECT_EQ(Region(frame, kTodayIcon), Icon(20));
  EXPECT_EQ(Region(frame, kTomorrowIcon), Icon(36));
}

TEST_F(WeatherFixture, TemperaturesAreFollowedByTheDegreeSign) {
  const struct {
    const char *now, *low, *high, *today, *tomorrow;
  } cases[] = {
      {"75", "60", "81", "75\xB0", "60...81\xB0"},
      {"", "", "", "\xB0", "...\xB0"},
      {"-3", "-12", "-1", "-3\xB0", "-12...-1\xB0"},
  };
  for (const auto& row : cases) {
    weather->SetTodayNow(row.now);
    weather->SetTomorrowLow(row.low);
    weather->SetTomorrowHi(row.high);
    EXPECT_EQ(WithoutIcons(Frame()), WithoutIcons(Texts(row.today, row.tomorrow))) << row.today;
  }
}

TEST_F(WeatherFixture, EveryValueFromMinus99ToNaShowsWholeInsideItsColumn) {
  // Values as the feeds give them, the widest first: in the gadget's 20-pixel font these pairs
  // are 74 to 82 pixels wide, the room from X + 265 to the border only 67.
  const struct {
    const char *now, *low, *high;
    bool narrower;  // the pair needs a smaller font
  } cases[] = {
      {"-99", "-99", "-99", true}, {"NA", "NA", "NA", true},   {"-23", "-23", "-12", true},
      {"-99", "-99", "NA", true},  {"NA", "NA", "-99", true},  {"115", "115", "120", true},
      {"-9", "-9", "-1", false},   {"75", "60", "81", false},  {"", "", "", false},
  };
  for (const auto& row : cases) {
    const std::string tomorrow = std::string(row.low) + "..." + row.high + "\xB0";
    SCOPED_TRACE(tomorrow);
    ASSERT_EQ(FittingHeight(tomorrow, kX + 265, kTomorrowRight) < kFont, row.narrower);
    ASSERT_LE(reference.Width(tomorrow, FittingHeight(tomorrow, kX + 265, kTomorrowRight)), kTomorrowRight - (kX + 265));
    weather->SetTodayNow(row.now);
    weather->SetTomorrowLow(row.low);
    weather->SetTomorrowHi(row.high);
    const Pixels frame = WithoutIcons(Frame());
    EXPECT_EQ(Lit(frame, RECT{kTomorrowRight, 0, kScreenWidth, kScreenHeight}), 0) << "over the border or the clock";
    EXPECT_EQ(Lit(frame, RECT{kTodayRight, 0, kX + 265, kScreenHeight}), 0) << "today's text over tomorrow's column";
    EXPECT_EQ(frame, WithoutIcons(Texts(std::string(row.now) + "\xB0", tomorrow)));
  }
}

TEST_F(WeatherFixture, ATextTooWideForAnyFontIsCutAtItsColumn) {
  weather->SetTodayNow("Not available");
  weather->SetTomorrowLow("Not available");
  const Pixels frame = WithoutIcons(Frame());
  EXPECT_EQ(Lit(frame, RECT{kTomorrowRight, 0, kScreenWidth, kScreenHeight}), 0);
  EXPECT_EQ(Lit(frame, RECT{kTodayRight, 0, kX + 265, kScreenHeight}), 0);
  EXPECT_GT(Lit(frame, RECT{kTomorrowRight - 8, kY + 29, kTomorrowRight, kY + 49}), 0) << "drawn up to the edge";
  EXPECT_GT(Lit(frame, RECT{kTodayRight - 8, kY + 29, kTodayRight, kY + 49}), 0) << "drawn up to the edge";
}

TEST_F(WeatherFixture, TheDegreeByteIsDrawnAsTheDegreeSign) {
  // 0xB0 alone is not UTF-8, so it is read as Windows-1252; the UTF-8 form draws the same sign.
  weather->SetTodayNow("75");
  EXPECT_EQ(WithoutIcons(Frame()), WithoutIcons(Texts("75\xC2\xB0", "NA...NA\xC2\xB0")));
  EXPECT_NE(WithoutIcons(Frame()), WithoutIcons(Texts("75", "NA...NA")));
}

TEST_F(WeatherFixture, WithoutASheetNothingIsDrawnAndWithoutADeviceContextOnlyTheIcons) {
  weather->WeatherPicVCL = nullptr;
  EXPECT_EQ(Lit(Frame(), RECT{0, 0, kScreenWidth, kScreenHeight}), 0);
  weather->WeatherPicVCL = sheet;
  recorder.FailCall("back.GetDC", DDERR_SURFACELOST);
  const Pixels frame = Frame();
  EXPECT_EQ(Region(frame, kTodayIcon), Icon(48));
  EXPECT_EQ(Lit(WithoutIcons(frame), RECT{0, 0, kScreenWidth, kScreenHeight}), 0);
}

TEST_F(WeatherFixture, SettersStoreOnlyChangedValuesAndGettersReadThemBack) {
  weather->SetTodayNow("21");
  weather->SetTomorrowHi("25");
  weather->SetTomorrowLow("14");
  const auto stored = weather->TodayNow.Load();
  weather->SetTodayNow("21");
  EXPECT_EQ(weather->TodayNow.Load(), stored) << "an equal text is not replaced";
  EXPECT_EQ(weather->GetTodayNow(), "21");
  EXPECT_EQ(weather->GetTomorrowHi(), "25");
  EXPECT_EQ(weather->GetTomorrowLow(), "14");
  EXPECT_EQ(weather->ClassName(), "TVGW");
}

}  // namespace
}  // namespace gadget_test
