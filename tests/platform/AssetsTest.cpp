// The embedded assets, read back through our own picture readers: every picture has its size,
// frame layout, kind and key colours; the sheets are run-length coded; the birds turn the right
// way; the looping sheets meet the background and loop without a jump; the gadget frames leave
// the program's text places empty; the sound is Microsoft ADPCM of the right shape.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ImageDecode.h"
#include "platform/Resources.h"
#include "support/DecodedAsset.h"

namespace platform {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWeatherKey = 0xFEFEFE;
constexpr std::uint32_t kWhite = 0xFFFFFF;

enum class Corner { None, TopLeftOfEveryFrame, BottomLeft };

struct AssetCase {
  const char* name;
  ImageKind kind;
  int width;
  int height;
  int frameHeight;  // = height for single pictures
  int frames;
  bool runLengthCoded;  // 8-bit bitmap with compression 1
  bool paletteBitmap;   // 8-bit bitmap (coded or not)
  Corner corner;
  std::uint32_t cornerColour;
};

const AssetCase kAssets[] = {
    {"VIM1", ImageKind::Jpeg, 1024, 768, 768, 1, false, false, Corner::None, 0},
    {"VMV1", ImageKind::Jpeg, 1024, 10908, 303, 36, false, false, Corner::None, 0},
    {"VMV2", ImageKind::Jpeg, 520, 3960, 110, 36, false, false, Corner::None, 0},
    {"VIM2logo", ImageKind::Jpeg, 553, 366, 366, 1, false, false, Corner::None, 0},
    {"VMV3SG", ImageKind::Bitmap, 70, 7680, 64, 120, true, true, Corner::TopLeftOfEveryFrame, kBlack},
    {"VMV3SGsmall", ImageKind::Bitmap, 38, 2904, 24, 121, true, true, Corner::TopLeftOfEveryFrame, kBlack},
    {"VMV3PL", ImageKind::Bitmap, 125, 13090, 110, 119, true, true, Corner::TopLeftOfEveryFrame, kBlack},
    {"VMV3PLRL", ImageKind::Bitmap, 125, 13090, 110, 119, true, true, Corner::TopLeftOfEveryFrame, kBlack},
    {"VIM2GadgetPanel", ImageKind::Gif, 1024, 70, 70, 1, false, false, Corner::TopLeftOfEveryFrame, kBlack},
    {"VGC1", ImageKind::Gif, 117, 69, 69, 1, false, false, Corner::TopLeftOfEveryFrame, kBlack},
    {"VGW1", ImageKind::Gif, 336, 69, 69, 1, false, false, Corner::TopLeftOfEveryFrame, kBlack},
    {"VGW1OpenMeteo", ImageKind::Gif, 336, 69, 69, 1, false, false, Corner::TopLeftOfEveryFrame, kBlack},
    {"VGR1", ImageKind::Gif, 572, 69, 69, 1, false, false, Corner::TopLeftOfEveryFrame, kBlack},
    {"VMV3Weather", ImageKind::Bitmap, 52, 2548, 52, 49, true, true, Corner::TopLeftOfEveryFrame, kWeatherKey},
    {"PREVIEWBMP", ImageKind::Bitmap, 154, 116, 116, 1, false, true, Corner::None, 0},
    {"Image1", ImageKind::Jpeg, 546, 90, 90, 1, false, false, Corner::None, 0},
    {"Image2", ImageKind::Bitmap, 183, 134, 134, 1, false, true, Corner::BottomLeft, kWhite},
    {"FaderGround", ImageKind::Bitmap, 199, 24, 24, 1, false, false, Corner::None, 0},
    {"FaderKnob", ImageKind::Bitmap, 34, 16, 16, 1, false, false, Corner::None, 0},
    {"BTOKoff", ImageKind::Bitmap, 76, 26, 26, 1, false, false, Corner::None, 0},
    {"BTOKon", ImageKind::Bitmap, 76, 26, 26, 1, false, false, Corner::None, 0},
    {"BTCanceloff", ImageKind::Bitmap, 76, 26, 26, 1, false, false, Corner::None, 0},
    {"BTCancelon", ImageKind::Bitmap, 76, 26, 26, 1, false, false, Corner::None, 0},
};

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t At(const DecodedImage& image, int x, int y) {
  return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                      static_cast<std::size_t>(x)];
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

double ColourDistance(std::uint32_t a, std::uint32_t b) {
  double sum = 0;
  for (int shift : {0, 8, 16}) sum += std::abs(Channel(a, shift) - Channel(b, shift));
  return sum / 3.0;
}

TEST(Assets, EveryPictureHasItsSizeKindFramesAndCorners) {
  for (const AssetCase& c : kAssets) {
    SCOPED_TRACE(c.name);
    const auto bytes = FindResource(c.name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(DetectImageKind(bytes), c.kind);
    const DecodedImage image = test_support::DecodedAsset(c.name);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_EQ(c.frameHeight * c.frames, c.height);

    if (c.kind == ImageKind::Bitmap) {
      const bool eightBit = Le16(bytes, 28) == 8;
      EXPECT_EQ(eightBit, c.paletteBitmap);
      EXPECT_EQ(Le32(bytes, 30) == 1, c.runLengthCoded) << "compression " << Le32(bytes, 30);
    }
    for (int frame = 0; frame < c.frames; ++frame) {
      const int top = frame * c.frameHeight;
      if (c.corner == Corner::TopLeftOfEveryFrame) {
        ASSERT_EQ(At(image, 0, top), c.cornerColour) << "frame " << frame;
      }
      if (c.corner == Corner::TopLeftOfEveryFrame && c.frames > 1) {
        // Something besides the key colour shows in every frame of a sheet.
        int shown = 0;
        for (int y = top; y < top + c.frameHeight; ++y) {
          for (int x = 0; x < c.width; ++x) shown += At(image, x, y) != c.cornerColour;
        }
        EXPECT_GT(shown, c.width * c.frameHeight / 40) << "frame " << frame << " is empty";
      }
    }
    if (c.corner == Corner::BottomLeft) {
      EXPECT_EQ(At(image, 0, c.height - 1), c.cornerColour);
    }
  }
}

// The keyed sheets use their key colour for the background only: it is one palette entry.
TEST(Assets, KeyColourIsOnePaletteEntryOfEachKeyedBitmap) {
  struct Case {
    const char* name;
    std::uint32_t key;
  };
  for (const Case& c : {Case{"VMV3SG", kBlack}, Case{"VMV3SGsmall", kBlack}, Case{"VMV3PL", kBlack},
                        Case{"VMV3PLRL", kBlack}, Case{"VMV3Weather", kWeatherKey},
                        Case{"Image2", kWhite}}) {
    SCOPED_TRACE(c.name);
    const auto bytes = FindResource(c.name);
    ASSERT_GT(bytes.size(), 54u);
    const std::uint32_t headerSize = Le32(bytes, 14);
    std::uint32_t colours = Le32(bytes, 46);
    if (colours == 0) colours = 256;
    int matches = 0;
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::size_t at = 14 + headerSize + 4 * i;
      ASSERT_LE(at + 4, bytes.size());
      const std::uint32_t colour = (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                                   (static_cast<std::uint32_t>(bytes[at + 1]) << 8) | bytes[at];
      matches += colour == c.key;
    }
    EXPECT_EQ(matches, 1);
  }
}

// Where the figure points: the angle (degrees clockwise from the right, on screen) from the
// frame's centre to the centroid of the pixels that `isMarker` picks (the bird's beak).
template <typename Marker>
double MarkerAngle(const DecodedImage& sheet, int frameHeight, int frame, Marker isMarker, int& count) {
  double sx = 0, sy = 0;
  count = 0;
  for (int y = 0; y < frameHeight; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      if (isMarker(At(sheet, x, frame * frameHeight + y))) {
        sx += x + 0.5 - sheet.width / 2.0;
        sy += y + 0.5 - frameHeight / 2.0;
        ++count;
      }
    }
  }
  const double degrees = std::atan2(sy, sx) * 180.0 / std::numbers::pi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

double AngleError(double a, double b) {
  double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
  return std::abs(d);
}

// The keyed mask of frame `frame`, turned a quarter clockwise about the frame's centre,
// compared with frame `other`: the share of shown pixels they have in common.
double QuarterTurnOverlap(const DecodedImage& sheet, int frameHeight, int frame, int other) {
  const int w = sheet.width;
  const int h = frameHeight;
  const std::uint32_t key = At(sheet, 0, frame * h);
  auto shown = [&](int f, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    return At(sheet, x, f * h + y) != key;
  };
  int both = 0, either = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel centre offsets (ex, ey) in `other` come from (ey, -ex) in `frame`.
      const double ex = x + 0.5 - w / 2.0;
      const double ey = y + 0.5 - h / 2.0;
      const int sx = static_cast<int>(std::floor(w / 2.0 + ey));
      const int sy = static_cast<int>(std::floor(h / 2.0 - ex));
      const bool a = shown(frame, sx, sy);
      const bool b = shown(other, x, y);
      both += a && b;
      either += a || b;
    }
  }
  return either == 0 ? 0.0 : static_cast<double>(both) / either;
}

TEST(Assets, BirdsSeenFromAboveHeadThreeDegreesPerFrameClockwise) {
  struct Case {
    const char* name;
    int frameHeight;
    int headings;
    double tolerance;
    bool (*isBeak)(std::uint32_t);
  };
  const Case cases[] = {
      // The macaw's pale beak and face; the gull's yellow bill.
      {"VMV3SG", 64, 120, 6.0,
       [](std::uint32_t p) { return Channel(p, 16) > 170 && Channel(p, 8) > 170 && Channel(p, 0) > 170; }},
      {"VMV3SGsmall", 24, 120, 10.0,
       [](std::uint32_t p) { return Channel(p, 16) > 170 && Channel(p, 8) > 100 && Channel(p, 0) < 110; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedImage sheet = test_support::DecodedAsset(c.name);
    ASSERT_GE(sheet.height, c.frameHeight * c.headings);
    for (int k = 0; k < c.headings; ++k) {
      int count = 0;
      const double angle = MarkerAngle(sheet, c.frameHeight, k, c.isBeak, count);
      ASSERT_GT(count, 0) << "no beak in frame " << k;
      EXPECT_LT(AngleError(angle, 3.0 * k), c.tolerance) << "frame " << k << " heads " << angle;
    }
    // The whole figure turns, not only its beak: a quarter turn on is frame k + 30.
    for (int k = 0; k + 30 < c.headings; k += 7) {
      EXPECT_GT(QuarterTurnOverlap(sheet, c.frameHeight, k, k + 30), 0.8) << "frame " << k;
    }
  }
  const DecodedImage gulls = test_support::DecodedAsset("VMV3SGsmall");
  ASSERT_EQ(gulls.height, 121 * 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < gulls.width; ++x) {
      ASSERT_EQ(At(gulls, x, 120 * 24 + y), At(gulls, x, y)) << "frame 120 differs from frame 0";
    }
  }
}

// Share of shown (non-key) pixels that two frames have in common.
double FrameOverlap(const DecodedImage& a, int frameA, const DecodedImage& b, int frameB,
                    int frameHeight, bool mirrored) {
  int both = 0, either = 0;
  const std::uint32_t keyA = At(a, 0, frameA * frameHeight);
  const std::uint32_t keyB = At(b, 0, frameB * frameHeight);
  for (int y = 0; y < frameHeight; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const bool inA = At(a, x, frameA * frameHeight + y) != keyA;
      const bool inB = At(b, mirrored ? b.width - 1 - x : x, frameB * frameHeight + y) != keyB;
      both += inA && inB;
      either += inA || inB;
    }
  }
  return either == 0 ? 0.0 : static_cast<double>(both) / either;
}

TEST(Assets, CrossingParrotBeatsItsWingsSmoothlyBothWays) {
  const DecodedImage right = test_support::DecodedAsset("VMV3PL");
  const DecodedImage left = test_support::DecodedAsset("VMV3PLRL");
  constexpr int kRows = 110;
  constexpr int kFrames = 119;
  ASSERT_EQ(right.height, kRows * kFrames);
  ASSERT_EQ(left.height, kRows * kFrames);
  auto pale = [](std::uint32_t p) {
    return Channel(p, 16) > 170 && Channel(p, 8) > 170 && Channel(p, 0) > 150;
  };
  double lowest = 1.0;
  for (int k = 0; k < kFrames; ++k) {
    int count = 0;
    // The pale beak and face are ahead: right of the centre in VMV3PL, left in VMV3PLRL.
    EXPECT_LT(AngleError(MarkerAngle(right, kRows, k, pale, count), 0.0), 45.0) << "frame " << k;
    EXPECT_LT(AngleError(MarkerAngle(left, kRows, k, pale, count), 180.0), 45.0) << "frame " << k;
    EXPECT_GT(FrameOverlap(right, k, left, k, kRows, true), 0.9) << "frame " << k << " not mirrored";
    // Neighbouring frames, the last and the first included, differ only a little.
    const double step = FrameOverlap(right, k, right, (k + 1) % kFrames, kRows, false);
    EXPECT_GT(step, 0.8) << "jump after frame " << k;
    lowest = std::min(lowest, FrameOverlap(right, 0, right, k, kRows, false));
  }
  // And the wings do move: some frame of the beat differs clearly from the first.
  EXPECT_LT(lowest, 0.7);
}

// A sheet drawn at (screenX, screenY) over the background; pixel (x, y) of the screen with
// the given frame on top.
struct Screen {
  const DecodedImage& background;
  const DecodedImage& sheet;
  int screenX, screenY, frameHeight, frame;

  std::uint32_t operator()(int x, int y) const {
    const int sx = x - screenX;
    const int sy = y - screenY;
    if (sx >= 0 && sy >= 0 && sx < sheet.width && sy < frameHeight) {
      return At(sheet, sx, frame * frameHeight + sy);
    }
    return At(background, x, y);
  }
};

// Mean colour step between neighbouring lines of the screen: rows y and y + 1 over the
// columns [from, to), or columns x and x + 1 over those rows.
double Step(const Screen& screen, bool rows, int line, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i) {
    sum += rows ? ColourDistance(screen(i, line), screen(i, line + 1))
                : ColourDistance(screen(line, i), screen(line + 1, i));
  }
  return sum / (to - from);
}

// A seam is a step across the sheet's edge clearly larger than the steps just inside and
// just outside it.
void ExpectNoSeam(const Screen& screen, bool rows, int line, int from, int to, const char* edge) {
  const double across = Step(screen, rows, line, from, to);
  const double neighbours = std::max(Step(screen, rows, line - 1, from, to), Step(screen, rows, line + 1, from, to));
  EXPECT_LT(across, neighbours * 1.4 + 1.5) << edge << " edge, frame " << screen.frame;
}

double FrameDifference(const DecodedImage& sheet, int frameHeight, int a, int b) {
  double sum = 0;
  for (int y = 0; y < frameHeight; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      sum += ColourDistance(At(sheet, x, a * frameHeight + y), At(sheet, x, b * frameHeight + y));
    }
  }
  return sum / (static_cast<double>(frameHeight) * sheet.width);
}

TEST(Assets, LoopingSheetsMeetTheBackgroundAndLoopWithoutAJump) {
  const DecodedImage background = test_support::DecodedAsset("VIM1");
  struct Case {
    const char* name;
    int x, y, frameHeight;
    bool top, bottom, right;  // edges that border the still background
  };
  for (const Case& c : {Case{"VMV1", 0, 465, 303, true, false, false},
                        Case{"VMV2", 0, 355, 110, true, true, true}}) {
    SCOPED_TRACE(c.name);
    const DecodedImage sheet = test_support::DecodedAsset(c.name);
    ASSERT_EQ(sheet.height, c.frameHeight * 36);
    std::vector<double> steps;
    for (int k = 0; k < 36; ++k) {
      const Screen screen{background, sheet, c.x, c.y, c.frameHeight, k};
      const int right = c.x + sheet.width;
      const int bottom = c.y + c.frameHeight;
      if (c.top) ExpectNoSeam(screen, true, c.y - 1, c.x, right, "top");
      if (c.bottom) ExpectNoSeam(screen, true, bottom - 1, c.x, right, "bottom");
      if (c.right) ExpectNoSeam(screen, false, right - 1, c.y, bottom, "right");
      steps.push_back(FrameDifference(sheet, c.frameHeight, k, (k + 1) % 36));
    }
    double sum = 0;
    for (int k = 0; k < 35; ++k) sum += steps[static_cast<std::size_t>(k)];
    const double mean = sum / 35;
    EXPECT_GT(mean, 0.3) << "the sheet does not move";
    EXPECT_LT(steps[35], mean * 1.5) << "frame 35 to frame 0 jumps";
  }
}

TEST(Assets, GadgetFramesLeaveTheProgramsTextPlacesBlack) {
  struct Area {
    const char* name;
    int left, top, right, bottom;  // inclusive
    const char* what;
  };
  const Area areas[] = {
      {"VGC1", 6, 28, 108, 52, "the time"},
      {"VGW1", 94, 8, 145, 59, "today's icon"},
      {"VGW1", 206, 8, 257, 59, "tomorrow's icon"},
      {"VGW1", 153, 29, 200, 50, "today's temperature"},
      {"VGW1", 265, 29, 325, 50, "tomorrow's temperatures"},
      {"VGW1OpenMeteo", 94, 8, 145, 59, "today's icon"},
      {"VGW1OpenMeteo", 206, 8, 257, 59, "tomorrow's icon"},
      {"VGW1OpenMeteo", 153, 29, 200, 50, "today's temperature"},
      {"VGW1OpenMeteo", 265, 29, 325, 50, "tomorrow's temperatures"},
      {"VGR1", 90, 7, 550, 23, "the feed's name"},
      {"VGR1", 15, 30, 560, 47, "the ticker band"},
      {"VIM2GadgetPanel", 0, 0, 1023, 69, "the whole panel"},
  };
  for (const Area& a : areas) {
    const DecodedImage image = test_support::DecodedAsset(a.name);
    for (int y = a.top; y <= a.bottom; ++y) {
      for (int x = a.left; x <= a.right; ++x) {
        ASSERT_EQ(At(image, x, y), kBlack) << a.name << ": " << a.what << " at " << x << ", " << y;
      }
    }
  }
  // The frames themselves show: a grey border on the left edge's middle.
  for (const char* name : {"VGC1", "VGW1", "VGW1OpenMeteo", "VGR1"}) {
    const DecodedImage image = test_support::DecodedAsset(name);
    bool border = false;
    for (int x = 0; x < 4; ++x) border = border || ColourDistance(At(image, x, 34), kBlack) > 80;
    EXPECT_TRUE(border) << name;
  }
}

TEST(Assets, DialogSkinsHaveTheirCutOutColoursAndTwoButtonStates) {
  const DecodedImage laptop = test_support::DecodedAsset("Image2");
  EXPECT_NE(At(laptop, 91, 60), kWhite) << "the laptop's screen is cut out";
  const DecodedImage knob = test_support::DecodedAsset("FaderKnob");
  EXPECT_NE(At(knob, 17, 8), At(knob, 0, 15)) << "the knob's middle would be cut out";
  // The released button has a dark label on a light face, the pressed one a light label on
  // a dark face, moved one pixel right and down: of all small shifts, (1, 1) lays the one
  // label best onto the other.
  auto luminance = [](std::uint32_t p) { return (Channel(p, 16) + Channel(p, 8) + Channel(p, 0)) / 3; };
  for (const char* pair : {"BTOK", "BTCancel"}) {
    SCOPED_TRACE(pair);
    const DecodedImage off = test_support::DecodedAsset((std::string(pair) + "off").c_str());
    const DecodedImage on = test_support::DecodedAsset((std::string(pair) + "on").c_str());
    ASSERT_EQ(off.width, on.width);
    ASSERT_EQ(off.height, on.height);
    double best = -1.0;
    int bestDx = 99, bestDy = 99;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        int both = 0, either = 0;
        for (int y = 4; y < off.height - 4; ++y) {
          for (int x = 4; x < off.width - 4; ++x) {
            const bool released = luminance(At(off, x - dx, y - dy)) < 70;
            const bool pressed = luminance(At(on, x, y)) > 200;
            both += released && pressed;
            either += released || pressed;
          }
        }
        const double overlap = either == 0 ? 0.0 : static_cast<double>(both) / either;
        if (overlap > best) {
          best = overlap;
          bestDx = dx;
          bestDy = dy;
        }
      }
    }
    EXPECT_EQ(bestDx, 1);
    EXPECT_EQ(bestDy, 1);
    EXPECT_GT(best, 0.75) << "the labels differ in more than their place";
  }
}

TEST(Assets, SoundIsStereoMicrosoftAdpcmOfAbout39Seconds) {
  const auto wav = FindResource("SoundName");
  ASSERT_GE(wav.size(), 12u);
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(wav.data()), 4), "RIFF");
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(wav.data()) + 8, 4), "WAVE");
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8) << "RIFF size does not match the file";

  std::uint16_t format = 0, channels = 0, blockAlign = 0, samplesPerBlock = 0;
  std::uint32_t rate = 0, factSamples = 0, dataBytes = 0;
  bool haveFmt = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= wav.size()) {
    const std::string id(reinterpret_cast<const char*>(wav.data()) + at, 4);
    const std::uint32_t size = Le32(wav, at + 4);
    ASSERT_LE(at + 8 + size, wav.size()) << "chunk " << id << " runs past the end";
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      ASSERT_GE(size, 20u);
      format = Le16(wav, body);
      channels = Le16(wav, body + 2);
      rate = Le32(wav, body + 4);
      blockAlign = Le16(wav, body + 12);
      samplesPerBlock = Le16(wav, body + 18);
      haveFmt = true;
    } else if (id == "fact") {
      factSamples = Le32(wav, body);
    } else if (id == "data") {
      dataBytes = size;
      haveData = true;
    }
    at = body + size + (size & 1);
  }
  ASSERT_TRUE(haveFmt);
  ASSERT_TRUE(haveData);
  EXPECT_EQ(format, 2) << "not Microsoft ADPCM";
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 11025u);
  ASSERT_GT(blockAlign, 0);
  EXPECT_EQ(dataBytes % blockAlign, 0u);
  const double blockSeconds = static_cast<double>(dataBytes / blockAlign) * samplesPerBlock / rate;
  EXPECT_GE(blockSeconds, 38.0);
  EXPECT_LE(blockSeconds, 40.0);
  const double seconds = static_cast<double>(factSamples) / rate;
  EXPECT_GE(seconds, 38.0);
  EXPECT_LE(seconds, 40.0);
}

}  // namespace
}  // namespace platform
