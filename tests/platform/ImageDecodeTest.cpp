// The picture readers: exact pixels of small known pictures in every supported layout, and a
// clean error (no crash, nothing returned) for truncated, damaged and hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ImageDecode.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole fixture as raw bytes from the test data directory. A missing file only records a
// failure and yields an empty vector, so the test goes on and fails again where it decodes
// nothing.
Bytes ReadFixture(const std::string& name) {
  std::ifstream file(std::string(LAGOONIA_TEST_DATA_DIR) + "/images/" + name, std::ios::binary);
  EXPECT_TRUE(file) << "missing fixture " << name;
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The pattern of the fixtures (tools/assets/make_test_fixtures.py): a 7 x 10 grid of indices
// into a ten-colour palette, runs of three in the top five rows, no runs below.
std::uint32_t PatternColour(int x, int y) {
  // Folding the coordinates onto the 7 x 10 tile lets larger fixtures repeat it; for example,
  // pixel (9, 12) of the 21 x 20 interlaced GIF takes the colour of (2, 2).
  x %= 7;
  y %= 10;
  // In the top rows x / 3 gives runs of three equal indices (x = 0..2, 3..5, then 6). Below, x * 3
  // changes the index at every column. For example, (4, 1) gives (1 + 1) % 10 = 2, and (4, 6)
  // gives (12 + 6) % 10 = 8.
  const int index = y < 5 ? (x / 3 + y) % 10 : (x * 3 + y) % 10;
  const std::uint32_t red = static_cast<std::uint32_t>(index * 25);
  const std::uint32_t green = static_cast<std::uint32_t>(255 - index * 20);
  const std::uint32_t blue = static_cast<std::uint32_t>((index * 70) % 256);
  // Index 2 gives red 50, green 215 and blue 140, that is 0x32D78C. Every channel stays within
  // 0..255, so the top byte is always zero.
  return (red << 16) | (green << 8) | blue;
}

using Decoder = ImageResult (*)(std::span<const std::uint8_t>);

void ExpectPattern(const DecodedImage& image, int width, int height) {
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  // The count is asserted before the loop, so the indexing below never reads past the vector.
  ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(image.pixels[static_cast<std::size_t>(y * width + x)], PatternColour(x, y))
          << "pixel " << x << ", " << y;
    }
  }
}

// Any refusal passes when errorPart is empty. Otherwise the message must contain errorPart as a
// substring. An empty message fails in both cases.
void ExpectRejected(Decoder decode, std::span<const std::uint8_t> bytes, const std::string& why,
                    const std::string& errorPart = {}) {
  const ImageResult result = decode(bytes);
  ASSERT_FALSE(result.Ok()) << why;
  EXPECT_FALSE(result.Error().empty()) << why;
  if (!errorPart.empty()) {
    EXPECT_NE(result.Error().find(errorPart), std::string::npos) << why << ": " << result.Error();
  }
}

struct PatternCase {
  const char* file;
  Decoder decode;
  ImageKind kind;
  int width;
  int height;
  // The truncation test cuts at most size - mayLackAtEnd bytes. For example, the 7-pixel 24-bit
  // rows take 21 bytes padded to 24, so the last 3 pad bytes may be missing and the file still
  // decodes. The run-length bitmap needs every byte, so its value is 0.
  std::size_t mayLackAtEnd;  // trailing bytes that carry no pixel (padding, GIF trailer)
};

const PatternCase kPatternCases[] = {
    {"pattern_8bit.bmp", DecodeBmp, ImageKind::Bitmap, 7, 10, 1},
    {"pattern_rle8.bmp", DecodeBmp, ImageKind::Bitmap, 7, 10, 0},
    {"pattern_24bit.bmp", DecodeBmp, ImageKind::Bitmap, 7, 10, 3},
    {"pattern.gif", DecodeGif, ImageKind::Gif, 7, 10, 2},
    {"pattern_interlaced.gif", DecodeGif, ImageKind::Gif, 21, 20, 2},
};

// Each fixture must be detected as its kind and decode to the exact pattern, both through its own
// decoder and through the DecodeImage dispatcher.
TEST(ImageDecode, KnownPatternsDecodeExactly) {
  for (const PatternCase& c : kPatternCases) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = ReadFixture(c.file);
    EXPECT_EQ(DetectImageKind(bytes), c.kind);
    // The cast gives both entries the single Decoder type that the braced list needs to deduce one
    // element type.
    for (const Decoder decode : {c.decode, static_cast<Decoder>(DecodeImage)}) {
      const ImageResult result = decode(bytes);
      ASSERT_TRUE(result.Ok()) << result.Error();
      ExpectPattern(result.Image(), c.width, c.height);
    }
  }
}

// The size read from a bitmap's headers alone is the size it decodes to.
TEST(ImageDecode, BmpSizeIsTheDecodedSize) {
  for (const PatternCase& c : kPatternCases) {
    if (c.kind != ImageKind::Bitmap) continue;
    SCOPED_TRACE(c.file);
    int width = 0;
    int height = 0;
    std::string error;
    // BmpSize reads only the headers, yet its size must agree with what DecodeBmp produces for
    // every bitmap fixture.
    ASSERT_TRUE(BmpSize(ReadFixture(c.file), width, height, error)) << error;
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(ImageDecode, EveryTruncationOfAPatternIsRejected) {
  for (const PatternCase& c : kPatternCases) {
    const Bytes bytes = ReadFixture(c.file);
    // Guards the subtraction in the loop bound, which would wrap around as unsigned if
    // mayLackAtEnd were not smaller than the file.
    ASSERT_GT(bytes.size(), c.mayLackAtEnd);
    // Every prefix is refused, from zero bytes up to just short of the bytes that may be lacking.
    for (std::size_t length = 0; length < bytes.size() - c.mayLackAtEnd; ++length) {
      ExpectRejected(c.decode, std::span(bytes).first(length),
                     std::string(c.file) + " cut to " + std::to_string(length) + " bytes");
    }
  }
}

// A JPEG is lossy: colours are compared with a tolerance.
bool Near(std::uint32_t pixel, std::uint32_t expected, int tolerance) {
  // Each of blue, green and red must lie within the tolerance. For example, 0xDA1A1A against
  // 0xE61414 differs by 12, 6 and 6, so it is near at 12. A nonzero top byte fails in every case.
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return (pixel >> 24) == 0;
}

TEST(ImageDecode, JpegBaselineProgressiveAndGrey) {
  struct Case {
    const char* file;
    int width, height;
    std::uint32_t left, right;
  };
  const Case cases[] = {
      {"halves.jpg", 32, 16, 0xE61414, 0x1414E6},
      {"halves_progressive.jpg", 32, 16, 0xE61414, 0x1414E6},
      {"grey.jpg", 8, 8, 0x808080, 0x808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = ReadFixture(c.file);
    EXPECT_EQ(DetectImageKind(bytes), ImageKind::Jpeg);
    const ImageResult result = DecodeImage(bytes);
    ASSERT_TRUE(result.Ok()) << result.Error();
    const DecodedImage& image = result.Image();
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height));
    for (int y = 0; y < c.height; ++y) {
      // Columns 2 and width - 3 lie away from the middle where the two halves meet, so the
      // blending of colours across the boundary does not count.
      EXPECT_TRUE(Near(image.pixels[static_cast<std::size_t>(y * c.width + 2)], c.left, 12));
      EXPECT_TRUE(Near(image.pixels[static_cast<std::size_t>(y * c.width + c.width - 3)], c.right, 12));
    }
  }
}

TEST(ImageDecode, JpegDamagedOrCutIsRejected) {
  ExpectRejected(DecodeJpeg, ReadFixture("truncated.jpg"), "cut in the middle of the scan");
  const Bytes whole = ReadFixture("halves.jpg");
  // Lengths stop two bytes short of the whole file, so a file lacking only its final two bytes
  // need not be refused.
  for (std::size_t length = 0; length + 2 < whole.size(); ++length) {
    ExpectRejected(DecodeJpeg, std::span(whole).first(length), "cut to " + std::to_string(length));
  }

  // The frame header (SOF0: marker, length, precision, height, width) with hostile sizes.
  std::size_t sof = 0;
  // Searches for the byte pair FF C0, which is the baseline frame marker. Offset 0 cannot hold it,
  // because a JPEG begins with FF D8, so sof = 0 means it was not found.
  for (std::size_t i = 0; i + 1 < whole.size(); ++i) {
    if (whole[i] == 0xFF && whole[i + 1] == 0xC0) {
      sof = i;
      break;
    }
  }
  ASSERT_GT(sof, 0u);
  struct SizeCase {
    int width, height;
    const char* why;
  };
  for (const SizeCase& c : {SizeCase{65000, 65000, "too large"}, SizeCase{32, 0, "no rows"},
                            SizeCase{0, 16, "no columns"}, SizeCase{8000, 8000, "too large"}}) {
    Bytes patched = whole;
    // After the marker (bytes +0 and +1), the length (+2 and +3) and the precision (+4), the
    // height and width follow as big-endian pairs. For example, 65000 = 0xFDE8 is written as FD
    // then E8.
    patched[sof + 5] = static_cast<std::uint8_t>(c.height >> 8);
    patched[sof + 6] = static_cast<std::uint8_t>(c.height);
    patched[sof + 7] = static_cast<std::uint8_t>(c.width >> 8);
    patched[sof + 8] = static_cast<std::uint8_t>(c.width);
    ExpectRejected(DecodeJpeg, patched, c.why);
  }
  Bytes scrambled = whole;
  // XOR-ing every third byte from 40 bytes past the frame header damages the tables and the scan
  // but leaves the final two bytes as they were.
  for (std::size_t i = sof + 40; i < scrambled.size() - 2; i += 3) scrambled[i] ^= 0x5A;
  // Damaged entropy data either decodes to some picture of the right size or is refused;
  // it must never crash or give a picture of another size.
  const ImageResult result = DecodeJpeg(scrambled);
  if (result.Ok()) {
    EXPECT_EQ(result.Image().pixels.size(), 32u * 16u);
  } else {
    EXPECT_FALSE(result.Error().empty());
  }
}

// Reading a JPEG a band at a time gives the rows of the whole decode, whatever the band height.
TEST(ImageDecode, JpegRowsReadInBandsAreThoseOfTheWholePicture) {
  for (const char* file : {"halves.jpg", "halves_progressive.jpg", "grey.jpg"}) {
    const Bytes bytes = ReadFixture(file);
    const ImageResult decoded = DecodeJpeg(bytes);
    // The result is tested as a boolean here, where other tests call Ok().
    ASSERT_TRUE(decoded) << decoded.Error();
    const DecodedImage& whole = decoded.Image();
    std::string error;
    // For the 16-row pictures, bands of 5 read 5, 5, 5 and then 1 row, because the last band is
    // clamped to what remains. The last value reads everything in one call.
    for (const int band : {1, 3, 5, whole.height}) {
      SCOPED_TRACE(std::string(file) + ", bands of " + std::to_string(band));
      JpegRowReader reader;
      ASSERT_TRUE(reader.Open(bytes, error)) << error;
      ASSERT_EQ(reader.Width(), whole.width);
      ASSERT_EQ(reader.Height(), whole.height);
      std::vector<std::uint32_t> rows;
      // The loop relies on each successful ReadRows advancing RowsRead by exactly the count it was
      // given.
      while (reader.RowsRead() < reader.Height()) {
        const int count = std::min(band, reader.Height() - reader.RowsRead());
        std::vector<std::uint32_t> got(static_cast<std::size_t>(count * whole.width));
        ASSERT_TRUE(reader.ReadRows(got.data(), count, error)) << error;
        rows.insert(rows.end(), got.begin(), got.end());
      }
      EXPECT_EQ(rows, whole.pixels);
      // 64 words cover one row of each of these fixtures (32 and 8 pixels wide), so the refused
      // call below has room even if it wrote.
      std::uint32_t more[64];
      EXPECT_FALSE(reader.ReadRows(more, 1, error)) << "a row past the last";
    }
  }
}

TEST(ImageDecode, JpegRowReaderRefusesWhatItCannotRead) {
  std::string error;
  {
    JpegRowReader reader;
    // Opening no bytes fails and leaves the reader with zero height. A later ReadRows must be
    // refused too.
    EXPECT_FALSE(reader.Open({}, error));
    EXPECT_EQ(reader.Height(), 0);
    std::uint32_t row[8];
    EXPECT_FALSE(reader.ReadRows(row, 1, error)) << "nothing open";
  }
  {
    // Cut in the middle of the scan: refused, at the latest where the data end (a reader that
    // checks the file's structure first refuses it at once), and spent from then on.
    const Bytes cut = ReadFixture("truncated.jpg");
    JpegRowReader reader;
    error.clear();
    // Either behaviour is accepted. The reader may fail at Open, or open and then fail while
    // reading. In both cases it must explain why and keep refusing afterwards.
    if (reader.Open(cut, error)) {
      std::vector<std::uint32_t> rows(static_cast<std::size_t>(reader.Width() * reader.Height()));
      EXPECT_FALSE(reader.ReadRows(rows.data(), reader.Height(), error));
      EXPECT_FALSE(error.empty());
      EXPECT_FALSE(reader.ReadRows(rows.data(), 1, error));
    } else {
      EXPECT_FALSE(error.empty());
      std::uint32_t row[8];
      EXPECT_FALSE(reader.ReadRows(row, 1, error));
    }
  }
  {
    const Bytes whole = ReadFixture("halves.jpg");
    JpegRowReader reader;
    ASSERT_TRUE(reader.Open(whole, error)) << error;
    // One row more than the picture holds, so the over-long request below has a buffer of the size
    // it asks for.
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(reader.Width() * (reader.Height() + 1)));
    EXPECT_FALSE(reader.ReadRows(rows.data(), reader.Height() + 1, error)) << "more rows than it has";
    EXPECT_FALSE(reader.ReadRows(rows.data(), -1, error));
    // The oversized and negative requests consume nothing. The full read that follows proves that
    // the two refusals left the reader usable.
    EXPECT_EQ(reader.RowsRead(), 0);
    EXPECT_TRUE(reader.ReadRows(rows.data(), reader.Height(), error)) << error;
  }
}

TEST(ImageDecode, GifDamagedOrHostileIsRejected) {
  ExpectRejected(DecodeGif, ReadFixture("truncated.gif"), "cut in the picture data");
  ExpectRejected(DecodeGif, ReadFixture("index_beyond_palette.gif"), "index 5 of 2 colours",
                 "beyond the palette");
  Bytes gif = ReadFixture("pattern.gif");
  // 13 bytes of signature and screen descriptor plus a 256-entry colour table of 3 bytes each. The
  // tests below assume pattern.gif carries a table that full.
  ASSERT_GT(gif.size(), 13u + 768u);
  Bytes noWidth = gif;
  // Bytes 6 and 7 hold the screen width, low byte first, so zeroing them gives a screen of no
  // columns.
  noWidth[6] = noWidth[7] = 0;
  ExpectRejected(DecodeGif, noWidth, "screen without columns", "screen size");
  Bytes notGif = gif;
  // Byte 3 is the first digit of the version after "GIF", so this breaks the signature.
  notGif[3] = '9';
  ExpectRejected(DecodeGif, notGif, "bad signature");
}

TEST(ImageDecode, GifFrameOutsideTheScreenIsClipped) {
  // Move the 7-column frame 5 columns right on its 7-column screen: two columns show, the
  // rest is the background colour (palette entry 0).
  Bytes gif = ReadFixture("pattern.gif");
  const std::size_t descriptor = 13 + 768;
  // Checks that the image separator lies right after the colour table, so the offset patched below
  // is the frame's left position.
  ASSERT_EQ(gif.at(descriptor), ',');
  // Only the low byte of the left position changes, moving the frame from column 0 to column 5.
  gif[descriptor + 1] = 5;
  const ImageResult result = DecodeGif(gif);
  ASSERT_TRUE(result.Ok()) << result.Error();
  const DecodedImage& image = result.Image();
  ASSERT_EQ(image.width, 7);
  ASSERT_EQ(image.height, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Entry 0 is the colour of PatternColour(0, 0), because (0 / 3 + 0) % 10 = 0. Screen columns
      // 5 and 6 show frame columns 0 and 1. The frame columns that fall past the screen's right
      // edge are dropped.
      const std::uint32_t expected = x < 5 ? PatternColour(0, 0) /* index 0 */ : PatternColour(x - 5, y);
      EXPECT_EQ(image.pixels[static_cast<std::size_t>(y * 7 + x)], expected) << x << ", " << y;
    }
  }
}

// Builds small 8-bit bitmaps around given pixel data.
struct BmpSpec {
  std::int32_t width = 4;
  std::int32_t height = 2;
  std::uint16_t bits = 8;
  // Compression 1 is the BMP code for 8-bit run-length data, so the default spec builds a 4 x 2
  // run-length picture with four palette entries.
  std::uint32_t compression = 1;
  std::uint32_t colours = 4;  // palette entries written
};

// Palette entry i is the colour 0x00i0i0i0 + i (easy to tell apart).
std::uint32_t PaletteColour(int i) {
  const auto v = static_cast<std::uint32_t>(i);
  // The entries are distinct only while i < 16, because larger values overlap the neighbouring
  // nibbles. For example, i = 3 gives 0x303033.
  return (v << 20) | (v << 12) | (v << 4) | v;
}

Bytes MakeBmp(const BmpSpec& spec, const Bytes& data) {
  Bytes out;
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
  // palette entry. The default spec gives 14 + 40 + 16 = 70.
  const std::uint32_t offset = 14 + 40 + 4 * spec.colours;
  out.push_back('B');
  out.push_back('M');
  // File size, then the reserved field and the pixel offset. All fields are little-endian.
  u32(offset + static_cast<std::uint32_t>(data.size()));
  u32(0);
  u32(offset);
  u32(40);
  u32(static_cast<std::uint32_t>(spec.width));
  u32(static_cast<std::uint32_t>(spec.height));
  // One plane, then the bits per pixel and the compression code.
  u16(1);
  u16(spec.bits);
  u32(spec.compression);
  u32(static_cast<std::uint32_t>(data.size()));
  // 2835 pixels per metre is about 72 dots per inch, on both axes. The colours-used count follows,
  // then zero important colours.
  u32(2835);
  u32(2835);
  u32(spec.colours);
  u32(0);
  for (std::uint32_t i = 0; i < spec.colours; ++i) {
    const std::uint32_t c = PaletteColour(static_cast<int>(i));
    // Palette entries are stored as blue, green, red and a spare zero byte.
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c >> 16));
    out.push_back(0);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

struct GoodBmpCase {
  const char* why;
  BmpSpec spec;
  Bytes data;
  // Indices are palette entries listed from the top row down, whatever order the rows are stored
  // in.
  std::vector<int> indices;  // top row first; -1: a 24-bit colour given in `colours24`
};

TEST(ImageDecode, BmpLayoutsDecodeExactly) {
  // Example, first case: "4, 1" paints four pixels of entry 1 in the first stored row, "0, 0" ends
  // that row, "2, 2" and "2, 3" paint the next row, and "0, 1" ends the picture. Bottom-up storage
  // puts 2, 2, 3, 3 on top.
  const GoodBmpCase cases[] = {
      {"runs, bottom-up (the first stored row is the bottom one)", {},
       {4, 1, 0, 0, 2, 2, 2, 3, 0, 1},
       {2, 2, 3, 3, 1, 1, 1, 1}},
      {"runs, top-down", {.height = -2},
       {4, 1, 0, 0, 2, 2, 2, 3, 0, 1},
       {1, 1, 1, 1, 2, 2, 3, 3}},
      {"skip: unreached pixels keep entry 0", {},
       {1, 1, 0, 2, 2, 1, 1, 2, 0, 1},
       {0, 0, 0, 2, 1, 0, 0, 0}},
      {"odd literal run with its pad byte", {},
       {0, 3, 1, 2, 3, 0, 1, 0, 0, 0, 4, 2, 0, 1},
       {2, 2, 2, 2, 1, 2, 3, 0}},
      {"end-of-picture code missing after the last row", {},
       {4, 1, 0, 0, 4, 2, 0, 0},
       {2, 2, 2, 2, 1, 1, 1, 1}},
      {"uncompressed, bottom-up, rows padded to 4 bytes", {.width = 3, .compression = 0},
       {1, 2, 3, 0, 3, 2, 1, 0},
       {3, 2, 1, 1, 2, 3}},
      {"uncompressed, top-down", {.width = 3, .height = -2, .compression = 0},
       {1, 2, 3, 0, 3, 2, 1, 0},
       {1, 2, 3, 3, 2, 1}},
  };
  for (const GoodBmpCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Bytes bytes = MakeBmp(c.spec, c.data);
    const ImageResult result = DecodeBmp(bytes);
    ASSERT_TRUE(result.Ok()) << result.Error();
    const DecodedImage& image = result.Image();
    ASSERT_EQ(image.width, c.spec.width);
    // A negative height means the rows are stored top-down. The decoded height is its magnitude.
    ASSERT_EQ(image.height, std::abs(c.spec.height));
    ASSERT_EQ(image.pixels.size(), c.indices.size());
    for (std::size_t i = 0; i < c.indices.size(); ++i) {
      EXPECT_EQ(image.pixels[i], PaletteColour(c.indices[i])) << "pixel " << i;
    }
  }
}

TEST(ImageDecode, BmpTrueColourSkins) {
  // 24-bit rows of 2 pixels take 6 bytes plus 2 of padding; 32-bit pixels are B, G, R, spare.
  const Bytes data24 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0,
                        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0, 0};
  const ImageResult result24 = DecodeBmp(MakeBmp({.width = 2, .bits = 24, .compression = 0, .colours = 0}, data24));
  ASSERT_TRUE(result24.Ok()) << result24.Error();
  // Each pixel is B, G, R, so bytes 01 02 03 give 0x030201. The second stored row is the top one,
  // which is why 0x131211 comes first.
  EXPECT_EQ(result24.Image().pixels, (std::vector<std::uint32_t>{0x131211, 0x161514, 0x030201, 0x060504}));

  const Bytes data32 = {0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0xFF};
  const ImageResult result32 =
      DecodeBmp(MakeBmp({.width = 2, .height = -1, .bits = 32, .compression = 0, .colours = 0}, data32));
  ASSERT_TRUE(result32.Ok()) << result32.Error();
  // The spare byte 0xFF does not reach the result; its pixels keep a zero top byte.
  EXPECT_EQ(result32.Image().pixels, (std::vector<std::uint32_t>{0x030201, 0x060504}));
}

TEST(ImageDecode, BmpMalformedRunLengthDataIsRejected) {
  struct Case {
    const char* why;
    Bytes data;
    const char* errorPart;
  };
  // The spec is 4 x 2 with four colours. For example, "5, 1" paints 5 pixels in a 4-pixel row, "0,
  // 2, 0, 3" skips 3 rows up from the first row of two, and entry 7 lies outside the four-entry
  // palette.
  const Case cases[] = {
      {"run past the row's end", {5, 1, 0, 1}, "past the row"},
      {"run continuing past the row's end", {3, 1, 2, 1, 0, 1}, "past the row"},
      {"literal run past the row's end", {1, 1, 0, 4, 1, 1, 1, 1, 0, 1}, "past the row"},
      {"literal run cut off", {0, 3, 1, 2}, "truncated"},
      {"skip past the right edge", {1, 1, 0, 2, 4, 0, 0, 1}, "leaves the picture"},
      {"skip below the last row", {0, 2, 0, 3, 0, 1}, "leaves the picture"},
      {"more rows than the picture has", {0, 0, 0, 0, 0, 0, 0, 1}, "more rows"},
      {"run below the last row", {4, 1, 0, 0, 4, 1, 0, 0, 1, 1, 0, 1}, "below the last row"},
      {"index beyond the palette in a run", {4, 7, 0, 1}, "beyond the palette"},
      {"index beyond the palette in a literal", {0, 3, 1, 9, 2, 0, 0, 1}, "beyond the palette"},
      {"data ends before the picture is complete", {4, 1}, "ends before"},
      {"a lone byte at the end", {4, 1, 0}, "ends before"},
      {"skip code cut off", {0, 2, 1}, "truncated"},
      {"no data at all", {}, "ends before"},
  };
  for (const Case& c : cases) {
    ExpectRejected(DecodeBmp, MakeBmp({}, c.data), c.why, c.errorPart);
  }
}

TEST(ImageDecode, BmpMalformedHeadersAreRejected) {
  const Bytes good = ReadFixture("pattern_8bit.bmp");
  {
    const ImageResult result = DecodeBmp(good);
    ASSERT_TRUE(result.Ok()) << result.Error();
  }
  struct Patch {
    std::size_t at;
    int size;  // bytes
    std::uint32_t value;
  };
  struct Case {
    const char* why;
    std::vector<Patch> patches;
    const char* errorPart;
    // Cases marked false pass BmpSize and are refused only by the full decode, which checks the
    // palette and the pixel data.
    bool inHeaders = true;  // BmpSize, which reads only the headers, refuses it too
  };
  // The patched offsets are the standard BMP fields: 10 is the pixel offset, 14 the info header
  // size, 18 the width, 22 the height, 28 the bits, 30 the compression and 46 the colours used.
  const Case cases[] = {
      {"bad signature", {{0, 1, 'X'}}, "signature"},
      {"pixel offset past the end of the file", {{10, 4, 100000}}, "outside the file"},
      {"pixel offset inside the headers", {{10, 4, 20}}, "overlaps the headers"},
      {"unknown info header size", {{14, 4, 20}}, "info header"},
      {"info header larger than the file", {{14, 4, 1000}}, "truncated"},
      {"zero width", {{18, 4, 0}}, "bad size"},
      {"negative width", {{18, 4, 0xFFFFFFF9u}}, "bad size"},
      {"zero height", {{22, 4, 0}}, "bad size"},
      {"most negative height", {{22, 4, 0x80000000u}}, "too large"},
      {"huge width", {{18, 4, 0x7FFFFFFFu}}, "too large"},
      {"too many pixels in all", {{18, 4, 40000}, {22, 4, 40000}}, "too large"},
      {"more rows than the data holds", {{22, 4, 11}}, "truncated", false},
      {"4 bits per pixel", {{28, 2, 4}}, "unsupported"},
      {"run-length coded 4-bit", {{30, 4, 2}}, "unsupported"},
      {"unknown compression", {{30, 4, 7}}, "unsupported"},
      {"palette of 300 colours", {{46, 4, 300}}, "palette", false},
      {"palette running into the pixels", {{46, 4, 200}}, "palette", false},
      {"pixels using indices beyond a 5-colour palette", {{46, 4, 5}}, "beyond the palette", false},
  };
  for (const Case& c : cases) {
    Bytes patched = good;
    for (const Patch& p : c.patches) {
      // Writes the value low byte first across `size` bytes. at() keeps a patch inside the file.
      for (int i = 0; i < p.size; ++i) patched.at(p.at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(p.value >> (8 * i));
    }
    ExpectRejected(DecodeBmp, patched, c.why, c.errorPart);
    int width = 0;
    int height = 0;
    std::string error;
    // BmpSize must succeed exactly when the fault lies beyond the headers. Where it fails, its
    // message must equal DecodeBmp's.
    EXPECT_EQ(BmpSize(patched, width, height, error), !c.inHeaders) << c.why;
    if (c.inHeaders) {
      EXPECT_EQ(error, DecodeBmp(patched).Error()) << c.why;
    }
  }
  // A run-length picture that claims 65535 x 65535 pixels is refused before any allocation.
  ExpectRejected(DecodeBmp, MakeBmp({.width = 65535, .height = 65535}, {0, 1}), "65535 squared",
                 "too large");
}

TEST(ImageDecode, UnknownAndEmptyInputs) {
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(DetectImageKind(text), ImageKind::Unknown);
  EXPECT_EQ(DetectImageKind({}), ImageKind::Unknown);
  // The dispatcher's message names the three formats it knows.
  ExpectRejected(DecodeImage, text, "plain text", "not a JPEG, GIF or BMP");
  // Every decoder, specific or dispatching, must refuse an empty span with a message.
  for (const Decoder decode : {DecodeJpeg, DecodeGif, DecodeBmp, static_cast<Decoder>(DecodeImage)}) {
    ExpectRejected(decode, {}, "no bytes");
  }
}

}  // namespace
}  // namespace platform
