// The animated sprite sheet: frame counts, sizes, keys per frame, drawing, errors and restore.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SpriteFixture.h"
#include "support/DecodedAsset.h"

namespace sprite_test {
namespace {

// Frame k is filled with colour 0x0A0000 * (k + 1), its top-left pixel with `corner(k)`.
template <typename Corner>
platform::DecodedImage Sheet(int width, int frameHeight, int frames, Corner corner) {
  // Frame k covers rows k * frameHeight up to (k + 1) * frameHeight and is filled with 0x000A00 *
  // (k + 1) + 0x30. With a frame height of 24, row 170 lies in frame 7 (170 / 24) and is filled
  // with 0x5030; only x 0 of rows 0, 24, 48 and so on takes the corner colour.
  return MakePicture(width, frameHeight * frames, [&](int x, int y) {
    const int k = y / frameHeight;
    if (x == 0 && y % frameHeight == 0) return corner(k);
    return static_cast<std::uint32_t>(0x000A00 * (k + 1) + 0x30);
  });
}

// The frame height is set before CreateDXMovie, which cuts the picture into frames of that height
// and gives each frame a surface.
TVMV* Place(SpriteFixture& f, const platform::DecodedImage& picture, int frameHeight) {
  TVMV* sheet = f.Make<TVMV>(picture);
  sheet->SetYOffsetFrame(frameHeight);
  sheet->CreateDXMovie();
  return sheet;
}

// Each row gives a picture height, a frame height, the expected frame count and the expected error
// text. 10908 / 303 is 36, and 95 / 10 drops the five spare rows to give 9. 2000 / 10 gives 200,
// which is allowed, while 2010 and 2019 both give 201 bands and so no frames and an error. A frame
// height of 0 gives no frames and its own error.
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
    // Every picture pixel is 1, so drawing frame 0 onto a black back buffer leaves its first pixel
    // nonzero only when there is a frame to draw; with no frames, that pixel stays 0.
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
  // Once the frame height is set, the stretch size reads as the picture width and the frame
  // height, 38 by 24, until it is set otherwise.
  EXPECT_EQ(sheet->StretchWidth, 38);
  EXPECT_EQ(sheet->StretchHeight, 24);
  sheet->SetStretchWidth(24);
  sheet->SetStretchHeight(16);
  sheet->CreateDXMovie();
  ASSERT_EQ(sheet->FrameCount(), 121);
  // Creating after the stretch size is set makes every frame surface 24 by 16; frame 120 is the
  // last of 2904 / 24 = 121 frames.
  const DDSURFACEDESC surface = Describe(sheet->FrameSurface(120));
  EXPECT_EQ(surface.dwWidth, 24u);
  EXPECT_EQ(surface.dwHeight, 16u);
  const auto pixels = Read(sheet->FrameSurface(7));
  EXPECT_EQ(pixels[0], 0u);                       // the corner survives scaling
  // Frame 7 is filled with 0x000A00 * 8 + 0x30 = 0x5030.
  EXPECT_EQ(pixels[1], 0x000A00u * 8 + 0x30);     // frame 7's own colour
}

TEST_F(SpriteFixture, EachFrameIsKeyedByItsOwnTopLeftPixel) {
  // Frame 1 has a white corner, so its white is transparent and nothing else; black then shows.
  TVMV* sheet = Place(*this,
                      MakePicture(3, 6, [](int x, int y) -> std::uint32_t {
                        // The picture is 3 by 6, cut into frames of three rows. Column 0 is
                        // 0x445566 below a corner that is black in frame 0 and white in frame 1;
                        // column 1 is white and column 2 is black.
                        const int k = y / 3;
                        if (x == 0 && y % 3 == 0) return k == 1 ? 0xFFFFFFu : 0u;
                        return x == 1 ? 0xFFFFFFu : (x == 2 ? 0u : 0x445566u);
                      }),
                      3);
  // Transparency is turned on after creation (inside Place), the only time it takes effect; the
  // next test shows the other case.
  sheet->SetTransparency(true);
  ASSERT_TRUE(sheet->Transparency);
  sheet->ShowX = 10;
  sheet->ShowY = 10;
  // Drawn at (10, 10), back pixel (11, 11) is column 1 and (12, 11) is column 2 of the frame's
  // middle row. Frame 0 keys black, so white shows and 0x123456 shows through the black; frame 1
  // keys white, so the reverse holds.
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
    // Column 0's 0x445566 matches neither corner, so it shows in both frames.
    EXPECT_EQ(BackPixel(back, 10, 11), 0x445566u);
  }
}

TEST_F(SpriteFixture, TransparencyBeforeCreationDoesNothing) {
  TVMV* sheet = Make<TVMV>(Sheet(4, 2, 2, [](int) { return 0u; }));
  // With no frame surfaces yet, turning transparency on leaves the flag false and sets no error
  // text.
  sheet->SetTransparency(true);
  EXPECT_FALSE(sheet->Transparency);
  EXPECT_EQ(sheet->GetErrorResult(), "");
}

TEST_F(SpriteFixture, OneSheetDrawnTwiceInAFrameShowsTwoFramesAndBadFramesDrawNothing) {
  // The sheet has three 4 by 2 frames, each with a 0x777777 corner, so pixel (1, 1) of each drawn
  // frame is its fill: 0x0A30 for frame 0 and 0x1E30 for frame 2.
  TVMV* sheet = Place(*this, Sheet(4, 2, 3, [](int) { return 0x777777u; }), 2);
  FillBack(0);
  sheet->ShowX = 0;
  sheet->ShowY = 0;
  sheet->NumberFrame = 0;
  sheet->DrawMovie();
  sheet->ShowX = 100;
  sheet->NumberFrame = 2;
  sheet->DrawMovie();
  // Frame numbers below zero, or at or past the count, draw nothing at x 200 and set no error
  // text.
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
  // A JPEG picture alone cannot be cut. Creation reports the missing decoded copy but still counts
  // 36 frames, and leaves their surfaces null.
  sheet->CreateDXMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "not loaded DIB BMP");
  EXPECT_EQ(sheet->FrameCount(), 36);
  EXPECT_EQ(sheet->FrameSurface(0), nullptr);

  const platform::DecodedImage decoded = test_support::DecodedAsset("VMV2");
  sheet->SetDibBitmap(&decoded);
  // Cleared so that the last check reads only what the second creation and the restore report.
  sheet->SetErrorResult("");
  sheet->CreateDXMovie();
  ASSERT_NE(sheet->FrameSurface(35), nullptr);
  const auto frame5 = Read(sheet->FrameSurface(5));
  // Frame 5 starts at picture row 5 * 110 = 550; with the picture 520 pixels wide, its top-left
  // pixel is decoded pixel 550 * 520 = 286000.
  EXPECT_EQ(frame5[0], decoded.pixels[static_cast<std::size_t>(5 * 110) * 520]);
  display.LoseSurfaces();
  engine->IsLostRestore();
  EXPECT_EQ(Read(sheet->FrameSurface(5)), frame5);
  EXPECT_EQ(sheet->GetErrorResult(), "");
}

// The scene's way: frames cut from the JPEG picture as it is decoded band by band are those cut
// from a whole decoded copy, unscaled and scaled, when made and when restored; so are those of
// two sheets cut at the same time, each on two threads at once.
TEST_F(SpriteFixture, AJpegSheetCutBandByBandFromItsPictureEqualsOneCutFromADecodedCopy) {
  const platform::DecodedImage decoded = test_support::DecodedAsset("VMV2");
  ASSERT_FALSE(decoded.pixels.empty());
  std::string error;
  for (const bool scaled : {false, true}) {
    SCOPED_TRACE(scaled ? "scaled" : "unscaled");
    // A decoded copy; the picture, here; the picture, two sheets on four threads at once.
    TVMV* sheets[4] = {};
    for (TVMV*& sheet : sheets) {
      sheet = MakeComponent<TVMV>(form);
      sheet->SetParent(engine);
      ASSERT_TRUE(sheet->Picture.LoadFromResource("VMV2", error)) << error;
      sheet->SetStretching(scaled);
      sheet->SetYOffsetFrame(110);
      sheet->SetStretchWidth(300);
      sheet->SetStretchHeight(77);
    }
    // Sheet 0 is cut from the decoded copy and is the reference; sheets 1 to 3 decode the picture
    // themselves.
    sheets[0]->SetDibBitmap(&decoded);
    for (TVMV* sheet : {sheets[1], sheets[2], sheets[3]}) {
      sheet->LoadDibFromPicture();
      EXPECT_TRUE(sheet->DibLoaded());
    }
    sheets[0]->CreateDXMovie();
    sheets[1]->CreateDXMovie();
    {
      // Leaving this block destroys the jthreads, which joins them, so every frame has been cut
      // before the comparison.
      std::vector<std::jthread> cutting;
      for (TVMV* sheet : {sheets[2], sheets[3]}) {
        ASSERT_TRUE(sheet->PrepareDXMovie());
        // Each sheet is cut on two threads. The two ranges meet at 20 and together cover the 36
        // frames.
        cutting.emplace_back([sheet] { sheet->CutFrames(0, 20); });
        cutting.emplace_back([sheet] { sheet->CutFrames(20, 36); });
      }
    }
    // Pass 0 compares the frames as made; pass 1 compares them after every surface has been lost
    // and restored.
    for (int pass = 0; pass < 2; ++pass) {
      for (int made = 1; made < 4; ++made) {
        SCOPED_TRACE(made == 1 ? "cut here" : "cut on a thread");
        ASSERT_EQ(sheets[made]->FrameCount(), 36);
        EXPECT_EQ(sheets[made]->GetErrorResult(), "");
        for (int frame = 0; frame < 36; ++frame) {
          ASSERT_NE(sheets[made]->FrameSurface(frame), nullptr);
          ASSERT_EQ(Read(sheets[made]->FrameSurface(frame)), Read(sheets[0]->FrameSurface(frame)))
              << "frame " << frame << (pass == 0 ? " as made" : " as restored");
        }
      }
      display.LoseSurfaces();
      engine->IsLostRestore();
    }
  }
}

// A decoded copy given to a sheet is its source for good: a restore draws it again, even where
// it differs from what the picture itself would decode to.
TEST_F(SpriteFixture, ARestoreDrawsTheGivenDecodedCopyAgain) {
  TVMV* sheet = MakeComponent<TVMV>(form);
  sheet->SetParent(engine);
  std::string error;
  ASSERT_TRUE(sheet->Picture.LoadFromResource("VMV2", error)) << error;
  // A made-up sheet the size of the JPEG's frames (520 wide, 36 bands of 110) with 0x123456
  // corners, so its frames differ from the JPEG's.
  const platform::DecodedImage copy = Sheet(520, 110, 36, [](int) { return 0x123456u; });
  sheet->SetDibBitmap(&copy);
  sheet->SetYOffsetFrame(110);
  sheet->CreateDXMovie();
  const auto frame3 = Read(sheet->FrameSurface(3));
  EXPECT_EQ(frame3[0], 0x123456u);
  // Frame 3 is filled with 0x000A00 * 4 + 0x30 = 0x2830.
  EXPECT_EQ(frame3[1], 0x000A00u * 4 + 0x30);
  display.LoseSurfaces();
  engine->IsLostRestore();
  // Frame 3 comes back unchanged only if the restore draws from the given copy.
  EXPECT_EQ(Read(sheet->FrameSurface(3)), frame3);
}

TEST_F(SpriteFixture, SheetErrorsHaveTheirTexts) {
  TVMV* sheet = Make<TVMV>(Sheet(4, 2, 3, [](int) { return 0u; }));
  sheet->SetYOffsetFrame(2);
  // The failing CreateSurface call is the one for frame 0; the later frames still get surfaces.
  recorder.FailCall("ddraw.CreateSurface", DDERR_OUTOFMEMORY);
  sheet->CreateDXMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error CreateSurfaceMOV");
  EXPECT_EQ(sheet->FrameSurface(0), nullptr);
  EXPECT_NE(sheet->FrameSurface(1), nullptr);  // a failed frame leaves only its own slot empty

  // Creating again with GetDC failing reports the failure with the MOV tag.
  recorder.FailCall("GetDC", DDERR_GENERIC);
  sheet->CreateDXMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FpSurface->GetDC (MOV)");

  // A fresh creation comes first, so the key failure is seen on its own. It is tagged ANI, leaves
  // frame 0 null and keeps frame 2's surface.
  sheet->CreateDXMovie();
  recorder.FailCall("SetColorKey", DDERR_GENERIC);
  sheet->SetTransparency(true);
  EXPECT_EQ(sheet->GetErrorResult(), "Error SetColorKey (ANI)");
  EXPECT_EQ(sheet->FrameSurface(0), nullptr);
  EXPECT_NE(sheet->FrameSurface(2), nullptr);

  sheet->NumberFrame = 2;
  // A failed blit's text names the error code for DDERR_INVALIDRECT and ends after '#' for
  // DDERR_OUTOFMEMORY.
  recorder.FailCall("BltFast", DDERR_INVALIDRECT);
  sheet->DrawMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FDDBACK->BltFast (MOV) err #DDERR_INVALIDRECT");
  recorder.FailCall("BltFast", DDERR_OUTOFMEMORY);
  sheet->DrawMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FDDBACK->BltFast (MOV) err #");

  // Drawing while the surfaces are lost reports a lost surface. The primary surface is then
  // restored before the sheet's own restore.
  display.LoseSurfaces();
  sheet->DrawMovie();
  EXPECT_EQ(sheet->GetErrorResult(), "Lost surface");
  engine->FDDPRIM->Restore();
  recorder.FailCall("GetDC", DDERR_GENERIC);
  sheet->RestoreSurfaces();
  EXPECT_EQ(sheet->GetErrorResult(), "Error FpSurface->GetDC (RestoreSurfaces)");
  // The failing GetDC falls on frame 1 during the restore, while frame 2 keeps its surface.
  EXPECT_EQ(sheet->FrameSurface(1), nullptr);
  EXPECT_NE(sheet->FrameSurface(2), nullptr);
  display.LoseSurfaces();
  engine->FDDPRIM->Restore();
  // A failing Restore call during the sheet's restore gives a text that names the class.
  recorder.FailCall("Restore", DDERR_GENERIC);
  sheet->RestoreSurfaces();
  EXPECT_EQ(sheet->GetErrorResult(), "Can't restore surface TVMV");
}

TEST_F(SpriteFixture, TheCloseReleasesEveryFrame) {
  TVMV* sheet = Place(*this, Sheet(4, 2, 5, [](int) { return 0u; }), 2);
  const int live = display.LiveSurfaces();
  // Closing releases the five frame surfaces from the display but keeps the frame count, and
  // leaves every slot null.
  sheet->CloseDXMovie();
  EXPECT_EQ(display.LiveSurfaces(), live - 5);
  EXPECT_EQ(sheet->FrameCount(), 5);
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(sheet->FrameSurface(frame), nullptr);
}

}  // namespace
}  // namespace sprite_test
