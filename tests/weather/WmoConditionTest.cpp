// Every WMO weather code the forecast service documents, by day and by night, against the
// condition code and text the weather gadget shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "weather/ConditionCodes.h"

namespace {

// One table row: the WMO code, the condition expected by day and by night, and the day condition's
// text; the night text is not checked.
struct WmoCase {
  int wmo;
  int day;
  int night;
  std::string_view dayText;
};

// Test names carry the code, not the case's bytes.
void PrintTo(const WmoCase& c, std::ostream* out) { *out << "WMO " << c.wmo; }

class WmoMapping : public ::testing::TestWithParam<WmoCase> {};

TEST_P(WmoMapping, GivesTheConditionOfTheTableByDayAndByNight) {
  const WmoCase& c = GetParam();
  // The second argument is true for day; only codes 0, 1 and 2 give a different condition at
  // night.
  EXPECT_EQ(weather::ConditionFromWmo(c.wmo, true), c.day) << "WMO " << c.wmo;
  EXPECT_EQ(weather::ConditionFromWmo(c.wmo, false), c.night) << "WMO " << c.wmo;
  // ConditionText takes a condition code, not a WMO code, so it is given the day result.
  EXPECT_EQ(weather::ConditionText(c.day), c.dayText);
}

// Several WMO codes share one condition, for example 45 and 48 both give 20, and 63, 65 and 82 all
// give 12.
INSTANTIATE_TEST_SUITE_P(EveryDocumentedCode, WmoMapping,
                         ::testing::Values(WmoCase{0, 32, 31, "Sunny"}, WmoCase{1, 34, 33, "Fair"},
                                           WmoCase{2, 30, 29, "Partly Cloudy"}, WmoCase{3, 26, 26, "Cloudy"},
                                           WmoCase{45, 20, 20, "Foggy"}, WmoCase{48, 20, 20, "Foggy"},
                                           WmoCase{51, 9, 9, "Drizzle"}, WmoCase{53, 9, 9, "Drizzle"},
                                           WmoCase{55, 9, 9, "Drizzle"}, WmoCase{56, 8, 8, "Freezing Drizzle"},
                                           WmoCase{57, 8, 8, "Freezing Drizzle"}, WmoCase{61, 11, 11, "Showers"},
                                           WmoCase{63, 12, 12, "Showers"}, WmoCase{65, 12, 12, "Showers"},
                                           WmoCase{66, 10, 10, "Freezing Rain"}, WmoCase{67, 10, 10, "Freezing Rain"},
                                           WmoCase{71, 13, 13, "Snow Flurries"}, WmoCase{73, 16, 16, "Snow"},
                                           WmoCase{75, 41, 41, "Heavy Snow"}, WmoCase{77, 18, 18, "Sleet"},
                                           WmoCase{80, 40, 40, "Scattered Showers"}, WmoCase{81, 11, 11, "Showers"},
                                           WmoCase{82, 12, 12, "Showers"}, WmoCase{85, 14, 14, "Light Snow Showers"},
                                           WmoCase{86, 46, 46, "Snow Showers"}, WmoCase{95, 4, 4, "Thunderstorms"},
                                           WmoCase{96, 3, 3, "Severe Thunderstorms"},
                                           WmoCase{99, 3, 3, "Severe Thunderstorms"}));

TEST(WmoMappingOutsideTheTable, IsNotAvailable) {
  // The probes sit below the table (-1), in gaps between codes (4, 47, 50) and above it (100,
  // 3200).
  for (const int wmo : {-1, 4, 47, 50, 100, 3200}) {
    EXPECT_EQ(weather::ConditionFromWmo(wmo, true), weather::kConditionNotAvailable) << wmo;
    EXPECT_EQ(weather::ConditionFromWmo(wmo, false), weather::kConditionNotAvailable) << wmo;
  }
  EXPECT_EQ(weather::ConditionText(weather::kConditionNotAvailable), "not available");
  // 48 is a WMO code in the table but has no condition text, while 47 does have one, so the two
  // numberings are separate.
  EXPECT_EQ(weather::ConditionText(48), "not available");
  EXPECT_EQ(weather::ConditionText(47), "Isolated Thundershowers");
}

}  // namespace
