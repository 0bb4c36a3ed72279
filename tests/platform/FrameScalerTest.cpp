// Where the frame scaler puts a frame on a window of another size, and the pixels it writes
// there: small pictures worked out by hand, with and without a brightness ramp, with the AVX2
// row loop forced off and on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PixelPattern.h"
#include "platform/FrameScaler.h"
#include "platform/SoftwareGamma.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// Every window pixel starts as this value, so any pixel the scaler writes outside the frame's area
// shows up as a mismatch.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// One table row: the target and frame sizes, then the expected place (X, Y) and size of the
// frame's area inside the target.
struct LayoutCase {
  const char* name;
  int targetWidth, targetHeight, frameWidth, frameHeight;
  int x, y, width, height;
};

// Worked example: 4x3 on 16x9 fills the height (9), so the width is 9 * 4 / 3 = 12 and X is (16 -
// 12) / 2 = 2. With a width of 17, X is still 2, and the extra column is left for the right bar.
// Empty or negative sizes give an all-zero area.
TEST(FrameScalerLayout, KeepsTheAspectAndCentresTheFrameBetweenBars) {
  const LayoutCase cases[] = {
      {"bars left and right", 16, 9, 4, 3, 2, 0, 12, 9},
      {"bars top and bottom", 8, 10, 4, 3, 0, 2, 8, 6},
      {"an odd bar width: the extra column goes right", 17, 9, 4, 3, 2, 0, 12, 9},
      {"an odd ratio", 16, 9, 7, 5, 2, 0, 12, 9},
      {"the same size", 1024, 768, 1024, 768, 0, 0, 1024, 768},
      {"a wide screen", 1920, 1080, 1024, 768, 240, 0, 1440, 1080},
      {"a tall screen", 1280, 1024, 1024, 768, 0, 32, 1280, 960},
      {"a single pixel", 5, 3, 1, 1, 1, 0, 3, 3},
      {"no window", 0, 0, 1024, 768, 0, 0, 0, 0},
      {"no frame", 1024, 768, 0, 0, 0, 0, 0, 0},
      {"a frame without rows", 1024, 768, 1024, 0, 0, 0, 0, 0},
      {"a window of negative width", -5, 10, 4, 3, 0, 0, 0, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FrameScaler scaler;
    scaler.Layout(c.targetWidth, c.targetHeight, c.frameWidth, c.frameHeight);
    EXPECT_EQ(scaler.X(), c.x);
    EXPECT_EQ(scaler.Y(), c.y);
    EXPECT_EQ(scaler.Width(), c.width);
    EXPECT_EQ(scaler.Height(), c.height);
    // LaidOutFor holds for the frame size just laid out, even when the area came out empty, and
    // fails for any other width.
    EXPECT_TRUE(scaler.LaidOutFor(c.frameWidth, c.frameHeight));
    EXPECT_FALSE(scaler.LaidOutFor(c.frameWidth + 1, c.frameHeight));
  }
}

// Frame pixel k shows as the k-th of these letters in the pictures; '.' is a target pixel the
// scaler leaves as it was (the caller paints the bars).
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Distinct pixels whose three channels differ, so that a ramp given to the wrong channel shows.
std::uint32_t FramePixel(std::size_t k) {
  // Each channel is (k * factor + offset) & 0xFF, with a different factor for each. For k = 0 that
  // gives red 11, green 5 and blue 200, so the pixel is 0x000B05C8.
  const auto channel = [k](std::uint32_t factor, std::uint32_t offset) { return (k * factor + offset) & 0xFF; };
  return channel(37, 11) << 16 | channel(71, 5) << 8 | channel(113, 200);
}

// The pixels are in row-major order, so frame pixel k is at y * width + x, and the pictures'
// letters run in the same order.
Pixels Frame(int width, int height) {
  Pixels frame(static_cast<std::size_t>(width) * height);
  for (std::size_t k = 0; k < frame.size(); ++k) frame[k] = FramePixel(k);
  return frame;
}

// Dims red to half and turns blue upside down; green stays.
platform::SoftwareGamma DimmingRamp() {
  DDGAMMARAMP ramp = platform::SoftwareGamma::IdentityRamp();
  for (int i = 0; i < 256; ++i) {
    // 255 * 128 = 32640, about half the 16-bit range, so red comes out halved.
    ramp.red[i] = static_cast<std::uint16_t>(i * 128);
    // Multiplying by 257 stretches 0..255 over the full 16-bit range (255 * 257 = 65535), reversed
    // here, so blue 0 shows at full strength.
    ramp.blue[i] = static_cast<std::uint16_t>((255 - i) * 257);
  }
  platform::SoftwareGamma gamma;
  gamma.SetRamp(ramp);
  return gamma;
}

std::uint32_t Shown(std::uint32_t pixel, const platform::SoftwareGamma& gamma) {
  // The gamma runs in place on a single pixel, giving what a correct draw should have written for
  // that frame pixel.
  gamma.Apply(&pixel, &pixel, 1);
  return pixel;
}

// A window's pixels with three more pixels past each row's end, which the scaler must not
// reach either.
struct Window {
  // Pitch() is in bytes, (width + 3) * 4, so the vector holds (width + 3) * height pixels. The
  // initializer may call Pitch() only because width is declared before pixels.
  Window(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(Pitch() / 4) * height, kUntouched) {}
  std::ptrdiff_t Pitch() const { return (static_cast<std::ptrdiff_t>(width) + 3) * 4; }
  std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }
  // The row stride is width + 3, so x from width to width + 2 reads the three spare pixels past
  // the row's end.
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * (width + 3) + x)]; }

  int width;
  int height;
  Pixels pixels;
};

struct PictureCase {
  const char* name;
  int frameWidth, frameHeight, windowWidth, windowHeight;
  std::vector<std::string_view> picture;  // windowHeight rows of windowWidth
};

// Columns and rows round down. In "three into ten", window column x takes frame column x * 3 / 10:
// x 0 to 3 give 0, x 4 to 6 give 1, and x 7 to 9 give 2, hence "aaaabbbccc".
const PictureCase kPictures[] = {
    {"bars left and right", 2, 2, 6, 3,
     {".aab..",  //
      ".aab..",  //
      ".ccd.."}},
    {"bars top and bottom", 2, 2, 3, 6,
     {"...",  //
      "aab",  //
      "aab",  //
      "ccd",  //
      "...",  //
      "..."}},
    {"three into ten", 3, 3, 10, 10,
     {"aaaabbbccc",  //
      "aaaabbbccc",  //
      "aaaabbbccc",  //
      "aaaabbbccc",  //
      "ddddeeefff",  //
      "ddddeeefff",  //
      "ddddeeefff",  //
      "gggghhhiii",  //
      "gggghhhiii",  //
      "gggghhhiii"}},
    {"seven by five into sixteen by nine", 7, 5, 16, 9,
     {"..aabbccdeeffg..",  //
      "..aabbccdeeffg..",  //
      "..hhiijjkllmmn..",  //
      "..hhiijjkllmmn..",  //
      "..ooppqqrssttu..",  //
      "..ooppqqrssttu..",  //
      "..vvwwxxyzzAAB..",  //
      "..vvwwxxyzzAAB..",  //
      "..CCDDEEFGGHHI.."}},
    {"a single pixel", 1, 1, 5, 3,
     {".aaa.",  //
      ".aaa.",  //
      ".aaa."}},
    {"the same size", 3, 2, 3, 2,
     {"abc",  //
      "def"}},
};

// The parameter goes to the FrameScaler constructor: false forces the AVX2 row loop off, true
// forces it on.
class FrameScalerDraw : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // On a processor without AVX2 the true run is skipped, not failed.
    if (GetParam() && !platform::ProcessorHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  }
};

TEST_P(FrameScalerDraw, PaintsThePicturesWorkedOutByHand) {
  for (const PictureCase& c : kPictures) {
    for (const bool dimmed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dimmed ? ", dimmed" : ", unchanged"));
      const platform::SoftwareGamma gamma = dimmed ? DimmingRamp() : platform::SoftwareGamma();
      const Pixels frame = Frame(c.frameWidth, c.frameHeight);
      platform::FrameScaler scaler(GetParam());
      scaler.Layout(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight);
      Window window(c.windowWidth, c.windowHeight);
      scaler.Draw(frame.data(), gamma, window.Bytes(), window.Pitch());
      // These checks keep the table's shape consistent, so the indexing below stays inside each
      // row string.
      ASSERT_EQ(c.picture.size(), static_cast<std::size_t>(c.windowHeight));
      for (int y = 0; y < c.windowHeight; ++y) {
        ASSERT_EQ(c.picture[static_cast<std::size_t>(y)].size(), static_cast<std::size_t>(c.windowWidth));
        for (int x = 0; x < c.windowWidth + 3; ++x) {
          // Past the window's width the scan is in the spare pixels, which must stay untouched,
          // like a bar.
          const char letter = x < c.windowWidth ? c.picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] : '.';
          const std::uint32_t expected =
              letter == '.' ? kUntouched : Shown(FramePixel(kLetters.find(letter)), gamma);
          EXPECT_EQ(window.At(x, y), expected) << "at " << x << "," << y << " ('" << letter << "')";
        }
      }
    }
  }
}

// Frames large enough for the AVX2 loop's steps of eight: each window pixel is the frame pixel
// at the nearest column and row at or before its place.
TEST_P(FrameScalerDraw, LargerFramesTakeTheNearestPixelAtOrBefore) {
  struct Case {
    int frameWidth, frameHeight, windowWidth, windowHeight;
  };
  // Widths such as 131 and 250 leave a remainder after steps of eight, 64x48 into 40x30 shrinks
  // the frame, and 37x29 keeps its size.
  const Case cases[] = {{20, 10, 64, 36}, {100, 3, 250, 20}, {13, 7, 131, 71}, {64, 48, 40, 30}, {37, 29, 37, 29}};
  for (const Case& c : cases) {
    for (const bool dimmed : {false, true}) {
      SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight) + " into " +
                   std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) + (dimmed ? ", dimmed" : ""));
      const platform::SoftwareGamma gamma = dimmed ? DimmingRamp() : platform::SoftwareGamma();
      const Pixels frame = pixel_pattern::Filled(static_cast<std::size_t>(c.frameWidth) * c.frameHeight, 7, 0);
      platform::FrameScaler scaler(GetParam());
      scaler.Layout(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight);
      Window window(c.windowWidth, c.windowHeight);
      scaler.Draw(frame.data(), gamma, window.Bytes(), window.Pitch());
      int failures = 0;
      // Reporting stops after five mismatches per case, so one broken row does not flood the log.
      for (int y = 0; y < c.windowHeight && failures < 5; ++y) {
        for (int x = 0; x < c.windowWidth + 3 && failures < 5; ++x) {
          const int ax = x - scaler.X();
          const int ay = y - scaler.Y();
          const bool inside = ax >= 0 && ax < scaler.Width() && ay >= 0 && ay < scaler.Height();
          const std::uint32_t expected =
              inside ? Shown(frame[static_cast<std::size_t>(ay * c.frameHeight / scaler.Height() * c.frameWidth +
                                                            ax * c.frameWidth / scaler.Width())],
                             gamma)
                     : kUntouched;
          if (window.At(x, y) != expected) {
            ADD_FAILURE() << "at " << x << "," << y << ": " << window.At(x, y) << " instead of " << expected;
            ++failures;
          }
        }
      }
    }
  }
}

TEST_P(FrameScalerDraw, AnEmptyLayoutDrawsNothing) {
  const Pixels frame = Frame(4, 3);
  platform::FrameScaler scaler(GetParam());
  // A 0x0 frame lays out an empty area, so Draw must write nothing, even though the frame buffer
  // really holds 4x3 pixels.
  scaler.Layout(6, 4, 0, 0);
  Window window(6, 4);
  scaler.Draw(frame.data(), platform::SoftwareGamma(), window.Bytes(), window.Pitch());
  EXPECT_EQ(window.pixels, Pixels(window.pixels.size(), kUntouched));
}

// Bool() runs each TEST_P once with false and once with true, and the lambda names the two runs.
INSTANTIATE_TEST_SUITE_P(Avx2OffAndOn, FrameScalerDraw, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Avx2" : "NoAvx2"; });

}  // namespace
