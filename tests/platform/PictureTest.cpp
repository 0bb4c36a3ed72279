// Pictures of the embedded assets: they hold their file's bytes, not its pixels; a copy of a
// picture's bitmap shares those bytes; and their rows, read band by band, are those of the
// whole picture, a JPEG included, in whatever order the bands are asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ImageDecode.h"
#include "platform/Resources.h"
#include "platform/TPicture.h"
#include "support/DecodedAsset.h"

namespace {

// One embedded asset: its resource name and the graphic class name a picture must report after
// loading it.
struct Asset {
  const char* name;
  const char* className;
};

// One of each kind: JPEG, run-length coded bitmap, GIF.
const Asset kAssets[] = {{"VMV2", "TJPEGImage"}, {"VMV3SGsmall", "TBitmap"}, {"VGC1", "TGIFImage"}};

// The reference pixels that every picture, copy and band in these tests is held against.
platform::DecodedImage Decoded(const char* name) { return test_support::DecodedAsset(name); }

// Copies `count` whole rows from row `top`, rows being `width` pixels apart; e.g. width 3, top 1,
// count 1 gives elements 3 to 5. It checks no bounds, so top + count must not pass the image's
// height.
std::vector<std::uint32_t> RowsOf(const platform::DecodedImage& image, int top, int count) {
  const auto begin = image.pixels.begin() + static_cast<std::ptrdiff_t>(top) * image.width;
  return {begin, begin + static_cast<std::ptrdiff_t>(count) * image.width};
}

TEST(Picture, AnAssetIsDecodedWhenAskedAndHeldOnlyAsItsFile) {
  for (const Asset& asset : kAssets) {
    SCOPED_TRACE(asset.name);
    TPicture picture;
    std::string error;
    ASSERT_TRUE(picture.LoadFromResource(asset.name, error)) << error;
    EXPECT_EQ(picture.GraphicClassName(), asset.className);
    const platform::DecodedImage expected = Decoded(asset.name);
    EXPECT_EQ(picture.Width(), expected.width);
    EXPECT_EQ(picture.Height(), expected.height);
    platform::DecodedImage scratch;
    const platform::DecodedImage& pixels = picture.Pixels(scratch);
    // Getting the scratch back shows the picture decodes into the caller's buffer on each call.
    EXPECT_EQ(&pixels, &scratch) << "the pixels are made for the asker, not kept by the picture";
    EXPECT_EQ(pixels.pixels, expected.pixels);

    TPicture copy;
    // The copy reports TBitmap whatever the source's class, yet its size and pixels must match the
    // decoded JPEG or GIF exactly.
    copy.AssignBitmapOf(picture);
    EXPECT_EQ(copy.GraphicClassName(), "TBitmap");
    EXPECT_EQ(copy.Width(), expected.width);
    EXPECT_EQ(copy.Height(), expected.height);
    platform::DecodedImage copyScratch;
    const platform::DecodedImage& copied = copy.Pixels(copyScratch);
    EXPECT_EQ(&copied, &copyScratch);
    EXPECT_EQ(copied.pixels, expected.pixels);
  }
  TPicture missing;
  std::string error;
  // An unknown name fails with a message and leaves the picture empty.
  EXPECT_FALSE(missing.LoadFromResource("NoSuchPicture", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(missing.Empty());
}

TEST(Picture, AssignedPixelsAreKeptAndCopied) {
  // Three wide, two high: rows {1, 2, 3} and {4, 5, 6}.
  platform::DecodedImage bitmap{3, 2, {1, 2, 3, 4, 5, 6}};
  TPicture picture;
  picture.AssignBitmap(bitmap);
  TPicture copy;
  copy.AssignBitmapOf(picture);
  bitmap.pixels[0] = 99;  // the pictures hold copies
  for (const TPicture* each : {&picture, &copy}) {
    platform::DecodedImage scratch;
    EXPECT_EQ(each->Pixels(scratch).pixels, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(each->GraphicClassName(), "TBitmap");
    TPictureRows rows(*each);
    int first = -1;
    // The band may hold more rows than asked; `first` is where row 1 lies within it, so reading
    // one row from there gives {4, 5, 6}.
    const platform::DecodedImage* band = rows.Rows(1, 1, first);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(RowsOf(*band, first, 1), (std::vector<std::uint32_t>{4, 5, 6}));
  }
}

TEST(Picture, BandsAreTheRowsOfTheWholePictureInAnyOrder) {
  for (const Asset& asset : kAssets) {
    TPicture picture;
    std::string error;
    ASSERT_TRUE(picture.LoadFromResource(asset.name, error)) << error;
    const platform::DecodedImage whole = Decoded(asset.name);
    const int height = picture.Height();
    struct Band {
      int top, count;
    };
    // Top down with gaps, then back to the start, then the very last row.
    const Band bands[] = {{0, 7}, {7, 7}, {30, 11}, {height / 2, 5}, {0, 3}, {height - 1, 1}};
    TPictureRows rows(picture);
    for (const Band& band : bands) {
      SCOPED_TRACE(std::string(asset.name) + " rows " + std::to_string(band.top) + "+" + std::to_string(band.count));
      int first = -1;
      // The returned image can start above `band.top`; the asserts below check that `first` plus
      // the count stays within it before rows are compared.
      const platform::DecodedImage* image = rows.Rows(band.top, band.count, first);
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(image->width, whole.width);
      ASSERT_GE(first, 0);
      ASSERT_LE(first + band.count, image->height);
      EXPECT_TRUE(RowsOf(*image, first, band.count) == RowsOf(whole, band.top, band.count));
    }
    int first = 0;
    // A negative top, a band ending one row past the bottom, a zero count and a top at the height
    // are each refused with nullptr.
    for (const Band& outside : {Band{-1, 2}, Band{height - 2, 3}, Band{0, 0}, Band{height, 1}}) {
      EXPECT_EQ(rows.Rows(outside.top, outside.count, first), nullptr)
          << asset.name << " rows " << outside.top << "+" << outside.count;
    }
  }
}

}  // namespace
