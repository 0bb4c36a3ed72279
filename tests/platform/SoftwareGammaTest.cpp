// The brightness ramp applied in software: each channel through its own ramp, the ramp's top
// entry held at full level, and ramps that change no level costing a plain copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "PixelPattern.h"
#include "platform/SoftwareGamma.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// Entry i = i x step, held at 65535 where it would pass 16 bits: the ramp the display engine
// makes for a brightness.
DDGAMMARAMP StepRamp(int step) {
  DDGAMMARAMP ramp{};
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(std::min(i * step, 65535));
  }
  return ramp;
}

std::uint32_t Grey(int level) { return static_cast<std::uint32_t>(level) * 0x010101u; }

TEST(SoftwareGamma, StartsWithTheIdentityRamp) {
  const platform::SoftwareGamma gamma;
  EXPECT_TRUE(gamma.IsIdentity());
  const DDGAMMARAMP identity = platform::SoftwareGamma::IdentityRamp();
  EXPECT_EQ(identity.red[0], 0);
  EXPECT_EQ(identity.green[128], 128 * 257);
  EXPECT_EQ(identity.blue[255], 65535);
  const DDGAMMARAMP& ramp = gamma.Ramp();
  EXPECT_TRUE(std::equal(std::begin(ramp.red), std::end(ramp.red), std::begin(identity.red)));
  EXPECT_TRUE(std::equal(std::begin(ramp.green), std::end(ramp.green), std::begin(identity.green)));
  EXPECT_TRUE(std::equal(std::begin(ramp.blue), std::end(ramp.blue), std::begin(identity.blue)));
}

struct StepCase {
  const char* name;
  int step;
  bool identity;
  // Output level for input levels 0, 1, 100, 128, 200, 254, 255.
  std::vector<int> levels;
};

TEST(SoftwareGamma, MapsEveryLevelThroughItsRampEntryOverTwoHundredFiftySix) {
  const int inputs[] = {0, 1, 100, 128, 200, 254, 255};
  const StepCase cases[] = {
      {"full brightness", 256, true, {0, 1, 100, 128, 200, 254, 255}},
      {"the identity ramp's step", 257, true, {0, 1, 100, 128, 200, 254, 255}},
      {"dimmed to 200", 200, false, {0, 0, 78, 100, 156, 198, 199}},
      {"half", 128, false, {0, 0, 50, 64, 100, 127, 127}},
      {"black", 0, false, {0, 0, 0, 0, 0, 0, 0}},
      // Entries from level 219 on are held at 65535: full level, not wrapped round to dark.
      {"brighter than full", 300, false, {0, 1, 117, 150, 234, 255, 255}},
      {"far brighter than full", 4096, false, {0, 16, 255, 255, 255, 255, 255}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SoftwareGamma gamma;
    gamma.SetRamp(StepRamp(c.step));
    EXPECT_EQ(gamma.IsIdentity(), c.identity);
    ASSERT_EQ(c.levels.size(), std::size(inputs));
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
      std::uint32_t pixel = Grey(inputs[i]);
      gamma.Apply(&pixel, &pixel, 1);
      EXPECT_EQ(pixel, Grey(c.levels[i])) << "level " << inputs[i];
    }
  }
}

TEST(SoftwareGamma, EachChannelGoesThroughItsOwnRamp) {
  DDGAMMARAMP ramp{};
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = static_cast<std::uint16_t>(i * 128);          // half
    ramp.green[i] = static_cast<std::uint16_t>(i * 257);        // unchanged
    ramp.blue[i] = static_cast<std::uint16_t>((255 - i) * 257);  // upside down
  }
  platform::SoftwareGamma gamma;
  gamma.SetRamp(ramp);
  EXPECT_FALSE(gamma.IsIdentity());
  const Pixels from{0x00FF8040, 0x00000000, 0x00FFFFFF, 0x00102030};
  Pixels to(from.size());
  gamma.Apply(from.data(), to.data(), static_cast<int>(from.size()));
  EXPECT_EQ(to, (Pixels{0x007F80BF, 0x000000FF, 0x007FFF00, 0x000820CF}));
  // The ramp given back is the one set, 16 bits an entry.
  EXPECT_EQ(gamma.Ramp().red[255], 255 * 128);
  EXPECT_EQ(gamma.Ramp().blue[0], 65535);
}

TEST(SoftwareGamma, OneChangedEntryChangesThatLevelAlone) {
  DDGAMMARAMP ramp = platform::SoftwareGamma::IdentityRamp();
  ramp.green[200] = 0;
  platform::SoftwareGamma gamma;
  gamma.SetRamp(ramp);
  EXPECT_FALSE(gamma.IsIdentity());
  const Pixels from{Grey(200), Grey(199), 0x00C8C8C8 ^ 0x000100};
  Pixels to(from.size());
  gamma.Apply(from.data(), to.data(), static_cast<int>(from.size()));
  EXPECT_EQ(to, (Pixels{0x00C800C8, Grey(199), 0x00C8C9C8}));
}

// Ramps whose entries all fall within their level's 256 (i x 256 to i x 256 + 255) change no
// pixel: they take the copy, and the copy gives what the ramp would.
TEST(SoftwareGamma, RampsThatChangeNoLevelTakeThePlainCopy) {
  for (const int low : {0, 1, 255}) {
    SCOPED_TRACE(low);
    DDGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(i * 256 + low);
    platform::SoftwareGamma gamma;
    gamma.SetRamp(ramp);
    EXPECT_TRUE(gamma.IsIdentity());
    const Pixels from = pixel_pattern::Filled(37, 9, 0);
    Pixels to(from.size(), 0);
    gamma.Apply(from.data(), to.data(), static_cast<int>(from.size()));
    EXPECT_EQ(to, from);
  }
}

// The top byte is no colour: a ramp leaves it as the identity copy does.
TEST(SoftwareGamma, TheTopBytePassesUnchanged) {
  for (const int step : {256, 128}) {
    SCOPED_TRACE(step);
    platform::SoftwareGamma gamma;
    gamma.SetRamp(StepRamp(step));
    std::uint32_t pixel = 0xA5000000u | Grey(200);
    gamma.Apply(&pixel, &pixel, 1);
    EXPECT_EQ(pixel, 0xA5000000u | Grey(step == 256 ? 200 : 100));
  }
}

TEST(SoftwareGamma, AppliesInPlaceAndToCountPixelsOnly) {
  platform::SoftwareGamma gamma;
  gamma.SetRamp(StepRamp(128));
  Pixels row{Grey(200), Grey(100), Grey(50), Grey(255)};
  gamma.Apply(row.data(), row.data(), 3);
  EXPECT_EQ(row, (Pixels{Grey(100), Grey(50), Grey(25), Grey(255)}));
  gamma.Apply(row.data(), row.data(), 0);
  EXPECT_EQ(row[0], Grey(100));
}

}  // namespace
