// The animated sprite sheet: frame counts, sizes, keys per frame, drawing, errors and restore.
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "support/DecodedAsset.h"

namespace sprite_test {
namespace {

// Frame k is filled with colour 0x0A0000 * (k + 1), its top-left pixel with `corner(k)`.
template <typename Corner>
platform::DecodedImage Sheet(int width, int frameHeight, int frames, Corner corner) {
  return MakePicture(width, frameHeight * frames, [&](int x, int y) {
    const int k = y / frameHeight;
    if (x == 0 && y % frameHeight == 0) return corner(k);
    return static_cast<std::uint32_t>(0x000A00 * (k + 1) + 0x30);
  });
}

TVMV* Place(SpriteFixture& f, const platform::DecodedImage& picture, int frameHeight) {
  TVMV* sheet = f.Make<TVMV>(picture);
  sheet->SetYOffsetFrame(frameHeight);
  sheet->CreateDXMovie();
  return sheet;
}

TEST_F(SpriteFixture, FrameCountsAndTheTwoHundredFrameLimit) {
  const struct {
    int height, frameHeight, frames;
    const char* error;
  } cases[] = {{10908, 303, 36, ""}, {2904, 24, 121, ""}, {2000, 10, 200, ""},
               {2010, 10, 0, "TOO match sprites"}, {2019, 10, 0, "TOO match sprites"}, {95, 10, 9, ""},
               {100, 0, 0, "Not defined OriginalHeight"}};
  for (const auto& row : cases) {
    TVMV* sheet = Place(*this, MakePicture(4, row.height, [](int, int) { return 1u; }), row.frameHeight);
    EXPECT_EQ(sheet->FrameCount(), row.frames) << row.height << "/" << row.frameHeight;
    EXPECT_EQ(sheet->GetErrorResult(), row.error);
    sheet->NumberFrame = 0;
    FillBack(0);
    sheet->DrawMovie();
    EXPECT_EQ(Back()[0] != 0, row.frames > 0);
  }
}

TEST_F(SpriteFixture, StretchedFramesAreCutFromBandsAndScaledByWholePixels) {
  TVMV* sheet = Make<TVMV>(Sheet(38, 24, 121, [](int) { return 0u; }));
  sheet->SetStretching(true);
  sheet->SetShowX(300);
  sheet->SetShowY(300);
  sheet->SetYOffsetFrame(24);
  EXPECT_EQ(sheet->StretchWidth, 38);
  EXPECT_EQ(sheet->StretchHeight, 24);
  sheet->SetStretchWidth(24);
  sheet->SetStretchHeight(16);
  sheet->CreateDXMovie();
  ASSERT_EQ(sheet->FrameCount(), 121);
  const DDSURFACEDESC surface = Describe(sheet->FrameSurface(120));
  EXPECT_EQ(surface.dwWidth, 24u);
  EXPECT_EQ(surface.dwHeight, 16u);
  const auto pixels = Read(sheet->FrameSurface(7));
  EXPECT_EQ(pixels[0], 0u);                       // the corner survives scaling
  EXPECT_EQ(pixels[1], 0x000A00u * 8 + 0x30);     // frame 7's own colour
}

TEST_F(SpriteFixture, EachFrameIsKeyedByItsOwnTopLeftPixel) {
  // Frame 1 has a white corner, so its white is transparent and nothing else; black then shows.
  TVMV* sheet = Place(*this,
                      MakePicture(3, 6, [](int x, int y) -> std::uint32_t {
                        const int k = y / 3;
                        if (x == 0 && y % 3 == 0) return k == 1 ? 0xFFFFFFu : 0u;
                        return x == 1 ? 0xFFFFFFu : (x == 2 ? 0u : 0x445566u);
                      }),
                      3);
  sheet->SetTransparency(true);
  ASSERT_TRUE(sheet->Transparency);
  sheet->ShowX = 10;
  sheet->ShowY = 10;
  for (int frame : {0, 1}) {
    FillBack(0x123456);
    sheet->NumberFrame = frame;
    sheet->DrawMovie();
    const auto back = Back();
    const std::uint32_t white = BackPixel(back, 11, 11);
    const std::uint32_t black = BackPixel(back, 12, 11);
    if (frame == 0) {
      EXPECT_EQ(white, 0xFFFFFFu);
      EXPECT_EQ(black, 0x123456u);
    } else {
      EXPECT_EQ(white, 0x123456u);
      EXPECT_EQ(black, 0u);
    }
    EXPECT_EQ(BackPixel(back, 10, 11), 0x445566u);
  }
}

TEST_F(SpriteFixture, TransparencyBeforeCreationDoesNothing) {
  TVMV* sheet = Make<TVMV>(Sheet(4, 2, 2, [](int) { return 0u; }));
  sheet->SetTransparency(true);
  EXPECT_FALSE(sheet->Transparency);
  EXPECT_EQ(sheet->GetErrorResult(), "");
}

TEST_F(SpriteFixture, OneSheetDrawnTwiceInAFrameShowsTwoFramesAndBadFramesDrawNothing) {
  TVMV* sheet = Place(*this, Sheet(4, 2, 3, [](int) { return 0x777777u; }), 2);
  FillBack(0);
  sheet->ShowX = 0;
  sheet->ShowY = 0;
  sheet->NumberFrame = 0;
  sheet->DrawMovie();
  sheet->ShowX = 100;
  sheet->NumberFrame = 2;
  sheet->DrawMovie();
  for (int frame : {-1, 3, 1000}) {
    sheet->NumberFrame = frame;
    sheet->ShowX = 200;
    sheet->DrawMovie();
  }
  const auto back = Back();
  EXPECT_EQ(BackPixel(back, 1, 1), 0x000A00u * 1 + 0x30);
  EXPECT_EQ(BackPixel(back, 101, 1), 0x000A00u * 3 + 0x30);
  EXPECT_EQ(BackPixel(back, 201, 1), 0u);
  EXPECT_EQ(sheet->GetErrorResult(), "");
}

TEST_F(SpriteFixture, AJpegSheetNeedsItsDecodedCopyBeforeAndAfterALoss) {
  TVMV* sheet = MakeComponent<TVMV>(form);
  sheet->SetParent(engine);
  std::string error;
  ASSERT_TRUE(sheet->Picture.LoadFromResource("VMV2", error)) << error;
  ASSERT_EQ(sheet->Picture.GraphicClassName(), "TJPEGImage");
  sheet->SetYOffsetFrame(110);
  sheet->CreateDXMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "not loaded DIB BMP");
  EXPECT_EQ(sheet->FrameCount(), 36);
  EXPECT_EQ(sheet->FrameSurface(0), nullptr);

  const platform::DecodedImage decoded = test_support::DecodedAsset("VMV2");
  sheet->SetDibBitmap(&decoded);
  sheet->SetErrorResult("");
  sheet->CreateDXMovie();
  ASSERT_NE(sheet->FrameSurface(35), nullptr);
  const auto frame5 = Read(sheet->FrameSurface(5));
  EXPECT_EQ(frame5[0], decoded.pixels[static_cast<std::size_t>(5 * 110) * 520]);
  display.LoseSurfaces();
  engine->IsLostRestore();
  EXPECT_EQ(Read(sheet->FrameSurface(5)), frame5);
  EXPECT_EQ(sheet->GetErrorResult(), "");
}

TEST_F(SpriteFixture, SheetErrorsHaveTheirTexts) {
  TVMV* sheet = Make<TVMV>(Sheet(4, 2, 3, [](int) { return 0u; }));
  sheet->SetYOffsetFrame(2);
  recorder.FailCall("ddraw.CreateSurface", DDERR_OUTOFMEMORY);
  sheet->CreateDXMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error CreateSurfaceMOV");
  EXPECT_EQ(sheet->FrameSurface(0), nullptr);
  EXPECT_NE(sheet->FrameSurface(1), nullptr);  // a failed frame leaves only its own slot empty

  recorder.FailCall("GetDC", DDERR_GENERIC);
  sheet->CreateDXMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FpSurface->GetDC (MOV)");

  sheet->CreateDXMovie();
  recorder.FailCall("SetColorKey", DDERR_GENERIC);
  sheet->SetTransparency(true);
  EXPECT_EQ(sheet->GetErrorResult(), "Error SetColorKey (ANI)");
  EXPECT_EQ(sheet->FrameSurface(0), nullptr);
  EXPECT_NE(sheet->FrameSurface(2), nullptr);

  sheet->NumberFrame = 2;
  recorder.FailCall("BltFast", DDERR_INVALIDRECT);
  sheet->DrawMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FDDBACK->BltFast (MOV) err #DDERR_INVALIDRECT");
  recorder.FailCall("BltFast", DDERR_OUTOFMEMORY);
  sheet->DrawMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FDDBACK->BltFast (MOV) err #");

  display.LoseSurfaces();
  sheet->DrawMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Lost surface");
  engine->FDDPRIM->Restore();
  recorder.FailCall("GetDC", DDERR_GENERIC);
  sheet->RestoreSurfaces();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FpSurface->GetDC (RestoreSurfaces)");
  EXPECT_EQ(sheet->FrameSurface(1), nullptr);
  EXPECT_NE(sheet->FrameSurface(2), nullptr);
  display.LoseSurfaces();
  engine->FDDPRIM->Restore();
  recorder.FailCall("Restore", DDERR_GENERIC);
  sheet->RestoreSurfaces();
  EXPECT_EQ(sheet->GetErrorResult(), "Can't restore surface TVMV");
}

TEST_F(SpriteFixture, TheCloseReleasesEveryFrame) {
  TVMV* sheet = Place(*this, Sheet(4, 2, 5, [](int) { return 0u; }), 2);
  const int live = display.LiveSurfaces();
  sheet->CloseDXMovie();
  EXPECT_EQ(display.LiveSurfaces(), live - 5);
  EXPECT_EQ(sheet->FrameCount(), 5);
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(sheet->FrameSurface(frame), nullptr);
}

}  // namespace
}  // namespace sprite_test
