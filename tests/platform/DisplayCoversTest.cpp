// Which black windows a full-screen run opens, from the displays' bounds with the primary first.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/DisplayCovers.h"

namespace platform {
// Lets gtest print a DisplayBounds as "WxH at X,Y" in failure messages; it must sit in namespace
// platform, beside the type, for gtest to find it.
void PrintTo(const DisplayBounds& d, std::ostream* out) {
  *out << d.width << "x" << d.height << " at " << d.x << "," << d.y;
}
}  // namespace platform

namespace {

using platform::BlackCoversFor;
using platform::DisplayBounds;

// One table row: the displays in the order given, primary first, and the covers BlackCoversFor
// must return, in that same order.
struct CoverCase {
  const char* name;
  std::vector<DisplayBounds> displays;
  std::vector<DisplayBounds> covers;
};

// From the table, the expected covers are the displays after the first that have area and do not
// lie wholly within the primary or a cover already kept. Mirrors add nothing, and a repeated
// display gives one cover. In the last case the right edges pass the int maximum (2147482000 +
// 1600), so any edge sum that wraps would be caught.
TEST(DisplayCovers, OpensOneBlackWindowPerDisplayBesideThePrimary) {
  const CoverCase cases[] = {
      {"no display", {}, {}},
      {"one display", {{0, 0, 1920, 1080}}, {}},
      {"two side by side", {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}, {{1920, 0, 1280, 1024}}},
      {"the primary on the right", {{1280, 0, 1920, 1080}, {0, 0, 1280, 1024}}, {{0, 0, 1280, 1024}}},
      {"stacked", {{0, 0, 1280, 1024}, {0, 1024, 1280, 1024}}, {{0, 1024, 1280, 1024}}},
      {"different sizes, offset", {{0, 200, 1024, 768}, {1024, 0, 2560, 1440}}, {{1024, 0, 2560, 1440}}},
      {"negative origins", {{0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}}, {{-1280, -200, 1280, 1024}}},
      {"three displays",
       {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {-1080, 0, 1080, 1920}},
       {{1920, 0, 1920, 1080}, {-1080, 0, 1080, 1920}}},
      {"a mirror of the primary", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {}},
      {"a smaller mirror inside the primary", {{0, 0, 1920, 1080}, {0, 0, 1280, 1024}}, {}},
      {"two mirrors of one other display",
       {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},
       {{1920, 0, 1280, 1024}}},
      {"overlapping the primary in part", {{0, 0, 1920, 1080}, {1000, 0, 1920, 1080}}, {{1000, 0, 1920, 1080}}},
      {"larger than the primary around it", {{0, 0, 1280, 1024}, {0, 0, 1920, 1080}}, {{0, 0, 1920, 1080}}},
      {"a display without area", {{0, 0, 1920, 1080}, {1920, 0, 0, 1080}, {1920, 0, 800, 0}}, {}},
      {"a primary without area covers nothing",
       {{0, 0, 0, 0}, {0, 0, 1280, 1024}},
       {{0, 0, 1280, 1024}}},
      {"bounds at the end of the int range",
       {{0, 0, 1920, 1080}, {2147482000, 0, 1600, 1200}, {2147482500, 0, 1000, 1000}},
       {{2147482000, 0, 1600, 1200}}},
  };
  for (const CoverCase& c : cases) {
    // The vectors are compared element by element, so both the count and the order of covers must
    // match.
    EXPECT_EQ(BlackCoversFor(c.displays), c.covers) << c.name;
  }
}

}  // namespace
