// The frame scaler's row loops, with AVX2 forced off and on, held against the plain loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PixelPattern.h"
#include "platform/PlainPixels.h"
#include "platform/ScaleRow.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

TEST(PlainScaleRow, EachTargetPixelTakesItsColumn) {
  const Pixels source{10, 20, 30};
  const std::vector<int> columns{0, 0, 1, 2, 2};
  Pixels target(6, 9);
  platform::PlainScaleRow(source.data(), 3, target.data(), columns.data(), 5);
  EXPECT_EQ(target, (Pixels{10, 10, 20, 30, 30, 9}));
}

// The columns a row of `width` pixels takes from a row of `sourceWidth`, as the scaler lays
// them out.
std::vector<int> ScalerColumns(int sourceWidth, int width) {
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = x * sourceWidth / width;
  return columns;
}

struct RowCase {
  std::string name;
  int sourceWidth;
  std::vector<int> columns;
};

std::vector<RowCase> RowCases() {
  std::vector<RowCase> cases;
  // Every width from 0 to 17 from sources narrower (enlarged, the loop's own work), as wide, and
  // wider (shrunk, left to the plain tail).
  for (int width = 0; width <= 17; ++width) {
    for (int sourceWidth : {1, 2, 3, 5, 7, 8, 9, width, width + 3, 2 * width + 1}) {
      if (sourceWidth <= 0) continue;
      cases.push_back({std::to_string(sourceWidth) + " to " + std::to_string(width), sourceWidth,
                       ScalerColumns(sourceWidth, width)});
    }
  }
  // Long rows: many steps of eight.
  constexpr std::pair<int, int> kLongRows[] = {{13, 40}, {100, 137}, {1024, 1920}, {7, 1000}};
  for (const auto& [sourceWidth, width] : kLongRows) {
    cases.push_back({std::to_string(sourceWidth) + " to " + std::to_string(width), sourceWidth,
                     ScalerColumns(sourceWidth, width)});
  }
  // Eight columns that fit one load, then a jump; a row whose last eight pixels come from the
  // source's last pixel (a load of eight there would pass its end).
  cases.push_back({"a jump after a step", 30, {0, 0, 1, 2, 3, 4, 5, 7, 9, 9, 9, 9, 20, 21, 22, 23, 29}});
  cases.push_back({"the source's last pixel", 4, {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}});
  cases.push_back({"the source's last eight", 12, {4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11}});
  return cases;
}

class ScaleRow : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !platform::ProcessorHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  }
};

// Else "forced on" would quietly test the plain loop twice.
TEST(ScaleRowPick, ForcingAvx2PicksALoopOfItsOwn) {
  if (!platform::ProcessorHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  EXPECT_NE(platform::PickScaleRow(true), platform::PickScaleRow(false));
}

// Every case at every alignment of source and target. Each row ends where its allocation ends,
// so that a sanitizer sees any read or write past it; the pixels before the target's row must
// stay as they were.
TEST_P(ScaleRow, MatchesThePlainLoopAtEveryAlignment) {
  const platform::ScaleRowLoop loop = platform::PickScaleRow(GetParam());
  int failures = 0;
  for (const RowCase& c : RowCases()) {
    const int width = static_cast<int>(c.columns.size());
    for (int sourceLead = 0; sourceLead < 8; ++sourceLead) {
      for (int targetLead = 0; targetLead < 8; ++targetLead) {
        const Pixels source = pixel_pattern::Filled(static_cast<std::size_t>(sourceLead + c.sourceWidth), 3, 0);
        Pixels fast = pixel_pattern::Filled(static_cast<std::size_t>(targetLead + width), 4, 0);
        Pixels plain = fast;
        loop(source.data() + sourceLead, c.sourceWidth, fast.data() + targetLead, c.columns.data(), width);
        platform::PlainScaleRow(source.data() + sourceLead, c.sourceWidth, plain.data() + targetLead,
                                c.columns.data(), width);
        if (fast != plain) {
          ADD_FAILURE() << c.name << ", source lead " << sourceLead << ", target lead " << targetLead;
          if (++failures == 10) return;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Avx2OffAndOn, ScaleRow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Avx2" : "NoAvx2"; });

}  // namespace
