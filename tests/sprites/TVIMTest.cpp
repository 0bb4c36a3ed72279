// The static sprite on a real software surface, and its errors through the recording double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SpriteFixture.h"

namespace sprite_test {
namespace {

// Never 0, so the count of lit pixels on a black-filled back works. For example, (5, 6) gives
// 0x010101 + (35 + 78) = 0x010172.
std::uint32_t Marker(int x, int y) { return 0x010101u + static_cast<std::uint32_t>(x * 7 + y * 13) % 0xFFF0u; }

TEST_F(SpriteFixture, AFullScreenPictureFillsAllButTheLastColumnAndRow) {
  TVIM* sprite = Make<TVIM>(MakePicture(1024, 768, Marker));
  sprite->CreateDXImage();
  ASSERT_EQ(sprite->GetErrorResult(), "");
  FillBack(0xABCDEF);
  sprite->DrawImage();
  const auto back = Back();
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // The last column (x = 1023) and the last row (y = 767) are not drawn, so they keep the fill
      // colour.
      const std::uint32_t expected = x < 1023 && y < 767 ? Marker(x, y) : 0xABCDEFu;
      ASSERT_EQ(BackPixel(back, x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(SpriteFixture, EdgePositionsDrawTheColumnsAndRowsTheRulesGive) {
  TVIM* sprite = Make<TVIM>(MakePicture(30, 20, Marker));
  sprite->CreateDXImage();
  const struct {
    int x, y;
    int columns, rows;         // how many pixels of the sprite show
    int firstColumn, firstRow;  // which sprite pixel lands at the top-left of what shows
  } cases[] = {{1022, 100, 1, 20, 0, 0}, {1023, 100, 0, 0, 0, 0}, {-29, 100, 0, 0, 0, 0},
               {-28, 100, 2, 20, 28, 0}, {100, 766, 30, 1, 0, 0}, {100, -18, 30, 2, 0, 18}};
  for (const auto& row : cases) {
    FillBack(0);
    sprite->ShowX = row.x;
    sprite->ShowY = row.y;
    sprite->DrawImage();
    const auto back = Back();
    int lit = 0;
    // The back was filled with 0 and Marker is never 0, so a non-zero pixel means the sprite drew
    // there.
    for (std::uint32_t p : back) lit += p != 0;
    EXPECT_EQ(lit, row.columns * row.rows) << row.x << "," << row.y;
    if (lit > 0) {
      // A sprite past the left or top edge starts at the screen's column or row 0, hence the
      // clamp.
      EXPECT_EQ(BackPixel(back, std::max(row.x, 0), std::max(row.y, 0)), Marker(row.firstColumn, row.firstRow));
    }
  }
}

TEST_F(SpriteFixture, TransparencyKeysBlackOutAndBeforeCreationReportsNoSurface) {
  // Black and green alternate, so black pixels fall at x = 0 and x = 2.
  TVIM* sprite = Make<TVIM>(MakePicture(4, 1, [](int x, int) { return x % 2 == 0 ? 0u : 0x00FF00u; }));
  sprite->SetTransparency(true);
  // Before creation, setting transparency fails and leaves the flag off.
  EXPECT_EQ(sprite->GetErrorResult(), "eFpSurface==NULL");
  EXPECT_FALSE(sprite->Transparency);
  sprite->CreateDXImage();
  sprite->SetTransparency(true);
  EXPECT_TRUE(sprite->Transparency);
  FillBack(0x123456);
  sprite->ShowX = 10;
  sprite->ShowY = 10;
  sprite->DrawImage();
  auto back = Back();
  // The black pixels are keyed out and keep the background, while the green one shows.
  EXPECT_EQ(BackPixel(back, 10, 10), 0x123456u);
  EXPECT_EQ(BackPixel(back, 11, 10), 0x00FF00u);
  EXPECT_EQ(BackPixel(back, 12, 10), 0x123456u);
  sprite->SetTransparency(false);
  sprite->DrawImage();
  back = Back();
  // With the key off, black overwrites the background.
  EXPECT_EQ(BackPixel(back, 10, 10), 0u);
}

TEST_F(SpriteFixture, StretchingScalesPositionsAndSizesOnA800x600Screen) {
  engine->SetEnabled(false);
  OpenScreen(800, 600);
  TVIM* sprite = Make<TVIM>(MakePicture(117, 69, Marker));
  sprite->SetStretching(true);
  sprite->SetShowX(907);
  sprite->SetShowY(698);
  sprite->SetOriginalWidth(117);
  sprite->SetOriginalHeight(70);
  EXPECT_EQ(sprite->GetShowX(), 708);
  EXPECT_EQ(sprite->GetShowY(), 545);
  // The sizes scale as 117*800/1024 = 91.4, giving 91, and 70*600/768 = 54.7, giving 54. The
  // surface is then made at that size.
  EXPECT_EQ(sprite->StretchWidth, 91);
  EXPECT_EQ(sprite->StretchHeight, 54);
  sprite->CreateDXImage();
  const DDSURFACEDESC surface = Describe(sprite->Surface());
  EXPECT_EQ(surface.dwWidth, 91u);
  EXPECT_EQ(surface.dwHeight, 54u);
  // Whole pixels: target column x shows source column x * 117 / 91.
  const auto pixels = Read(sprite->Surface());
  // Row 53 is the last row; source row 53*69/54 = 67. The last column, 90, takes source column
  // 90*117/91 = 115.
  for (int x : {0, 1, 45, 90}) EXPECT_EQ(pixels[static_cast<std::size_t>(53) * 91 + x], Marker(x * 117 / 91, 53 * 69 / 54));
}

TEST_F(SpriteFixture, WithoutStretchingSizesChangeButNotTheSurfaceAndPositionsStayUnscaled) {
  engine->SetEnabled(false);
  OpenScreen(800, 600);
  TVIM* sprite = Make<TVIM>(MakePicture(40, 30, Marker));
  sprite->SetShowX(907);
  sprite->SetOriginalWidth(200);
  sprite->SetOriginalHeight(70);
  EXPECT_EQ(sprite->GetShowX(), 907);
  // The size is still computed, 200*800/1024 = 156.25 giving 156, but the surface keeps the
  // picture's 40 x 30.
  EXPECT_EQ(sprite->StretchWidth, 156);
  EXPECT_EQ(sprite->StretchHeight, 54);
  sprite->CreateDXImage();
  EXPECT_EQ(Describe(sprite->Surface()).dwWidth, 40u);
  EXPECT_EQ(Describe(sprite->Surface()).dwHeight, 30u);
}

// The recorder call to fail, the code it returns, and the error text expected.
struct ErrorCase {
  const char* call;
  HRESULT result;
  const char* text;
};

// Each failing creation step gives its own text and one OnError with the sprite as sender. The
// surface is left null, so a later draw reports the missing surface.
TEST_F(SpriteFixture, EveryCreationAndKeyErrorHasItsText) {
  const ErrorCase cases[] = {{"ddraw.CreateSurface", DDERR_OUTOFMEMORY, "eCreateSurfaceVIM"},
                             {"GetDC", DDERR_GENERIC, "eFpSurface->GetDC (VIM)"}};
  for (const auto& row : cases) {
    TVIM* sprite = Make<TVIM>(MakePicture(8, 8, Marker));
    int errors = 0;
    sprite->OnError = [&](TComponent& sender) {
      EXPECT_EQ(&sender, sprite);
      ++errors;
    };
    recorder.FailCall(row.call, row.result);
    sprite->CreateDXImage();
    EXPECT_EQ(sprite->GetErrorResult(), row.text);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(sprite->Surface(), nullptr);
    sprite->DrawImage();
    EXPECT_EQ(sprite->GetErrorResult(), "eFpSurface==NULL");
  }
  TVIM* keyed = Make<TVIM>(MakePicture(8, 8, Marker));
  keyed->CreateDXImage();
  recorder.FailCall("SetColorKey", DDERR_GENERIC);
  // When SetColorKey fails, the flag still turns on but the surface is dropped.
  keyed->SetTransparency(true);
  EXPECT_EQ(keyed->GetErrorResult(), "eSetColorKey (VIM)");
  EXPECT_TRUE(keyed->Transparency);
  EXPECT_EQ(keyed->Surface(), nullptr);
}

TEST_F(SpriteFixture, WithoutAnOpenDisplayCreationReportsTheMissingObject) {
  engine->SetEnabled(false);
  TVIM* sprite = Make<TVIM>(MakePicture(8, 8, Marker));
  sprite->CreateDXImage();
  EXPECT_EQ(sprite->GetErrorResult(), "FDD==NULL");
}

TEST_F(SpriteFixture, BlitErrorsCarryTheCodesName) {
  TVIM* sprite = Make<TVIM>(MakePicture(8, 8, Marker));
  sprite->CreateDXImage();
  const struct {
    HRESULT code;
    const char* text;
  } cases[] = {{DDERR_UNSUPPORTED, "Error FDDBACK->BltFast (BMP) err #DDERR_UNSUPPORTED"},
               {DDERR_GENERIC, "Error FDDBACK->BltFast (BMP) err #DDERR_GENERIC"},
               {DDERR_INVALIDPARAMS, "Error FDDBACK->BltFast (BMP) err #DERR_INVALIDPARAMS"},
               {DDERR_EXCEPTION, "Error FDDBACK->BltFast (BMP) err #DDERR_EXCEPTION"},
               {DDERR_INVALIDOBJECT, "Error FDDBACK->BltFast (BMP) err #DDERR_INVALIDOBJECT"},
               {DDERR_INVALIDRECT, "Error FDDBACK->BltFast (BMP) err #DDERR_INVALIDRECT"},
               {DDERR_SURFACEBUSY, "Error FDDBACK->BltFast (BMP) err #DDERR_SURFACEBUSY"},
               {DDERR_NOBLTHW, "Error FDDBACK->BltFast (BMP) err #DDERR_NOBLTHW"},
               {DDERR_OUTOFMEMORY, "Error FDDBACK->BltFast (BMP) err #"},
               {DDERR_SURFACELOST, "Lost surface"}};
  for (const auto& row : cases) {
    recorder.FailCall("BltFast", row.code);
    sprite->DrawImage();
    EXPECT_EQ(sprite->GetErrorResult(), row.text);
  }
  // Still drawing: the copy is asked again at once, until it goes through.
  sprite->SetErrorResult("");
  recorder.Clear();
  // Three failures plus the successful try make four BltFast calls, with no error left behind.
  recorder.FailCall("BltFast", DDERR_WASSTILLDRAWING, 3);
  sprite->DrawImage();
  EXPECT_EQ(recorder.CallsStartingWith("back.BltFast").size(), 4u);
  EXPECT_EQ(sprite->GetErrorResult(), "");
}

TEST_F(SpriteFixture, ALostDisplayIsReportedAndTheRestoredPictureDrawsAgain) {
  TVIM* sprite = Make<TVIM>(MakePicture(8, 8, Marker));
  sprite->CreateDXImage();
  display.LoseSurfaces();
  sprite->DrawImage();
  EXPECT_EQ(sprite->GetErrorResult(), "Lost surface");
  engine->IsLostRestore();  // the engine's restore pass reaches the sprite by its class name
  FillBack(0);
  sprite->ShowX = 3;
  sprite->ShowY = 4;
  sprite->DrawImage();
  EXPECT_EQ(BackPixel(Back(), 3 + 5, 4 + 6), Marker(5, 6));

  display.LoseSurfaces();
  // The primary is restored by hand, so only the sprite's own restore steps fail next. A Restore
  // failure and a GetDC failure each give their own text, and the GetDC one leaves no surface.
  engine->FDDPRIM->Restore();
  recorder.FailCall("Restore", DDERR_GENERIC);
  sprite->RestoreSurface();
  EXPECT_EQ(sprite->GetErrorResult(), "Can't restore surface TVIM");
  recorder.FailCall("GetDC", DDERR_GENERIC);
  sprite->RestoreSurface();
  EXPECT_EQ(sprite->GetErrorResult(), "eFpSurface->GetDC (BMP)");
  EXPECT_EQ(sprite->Surface(), nullptr);
}

TEST_F(SpriteFixture, ClosingReleasesTheSpritesSurfaceButNotTheEngines) {
  TVIM* sprite = Make<TVIM>(MakePicture(8, 8, Marker));
  sprite->CreateDXImage();
  // Counted after creation, so the drop below comes from closing alone.
  const int live = display.LiveSurfaces();
  recorder.Clear();
  sprite->CloseDXImage();
  EXPECT_EQ(display.LiveSurfaces(), live - 1);
  EXPECT_EQ(sprite->Surface(), nullptr);
  // The only call recorded while closing is one Release, so the engine's surfaces are untouched.
  EXPECT_THAT(recorder.Calls(), ::testing::ElementsAre(::testing::EndsWith(".Release()")));
  sprite->CreateDXImage();
  // Creating again after closing gives the sprite a new surface.
  EXPECT_NE(sprite->Surface(), nullptr);
}

}  // namespace
}  // namespace sprite_test
