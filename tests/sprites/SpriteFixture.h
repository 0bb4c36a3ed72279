/*
 * Test base on top of EngineFixture that opens a 32-bit screen, 1024 x 768 by default. Sprites are
 * put on the engine with pictures built in code. The back surface is read back as 32-bit pixels
 * through Lock and Unlock. A test builds a picture with MakePicture, creates and draws a sprite,
 * and compares BackPixel with the fill it used.
 */
#pragma once
// Sprites on an open engine of the in-memory application: pictures made in code, the back
// surface read back through a lock.
#include <cstring>
#include <vector>

#include "sprites/TVIM.h"
#include "sprites/TVMV.h"
#include "support/EngineFixture.h"

namespace sprite_test {

// A picture whose pixel (x, y) is `fill(x, y)`.
template <typename Fill>
platform::DecodedImage MakePicture(int width, int height, Fill fill) {
  platform::DecodedImage picture;
  picture.width = width;
  picture.height = height;
  // The product is taken in size_t so large pictures do not overflow int. Pixels are row-major:
  // index y*width + x.
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels[static_cast<std::size_t>(y) * width + x] = fill(x, y);
  }
  return picture;
}

struct SpriteFixture : engine_test::EngineFixture {
  SpriteFixture() { OpenScreen(1024, 768); }

  void OpenScreen(int width, int height) {
    engine->SetUseIdle(false);
    engine->SetWidthScreen(width);
    engine->SetHeightScreen(height);
    engine->SetColorDepth(32);
    // The size and depth are set before enabling. A caller that reopens the screen disables the
    // engine first.
    engine->SetEnabled(true);
  }

  template <typename Sprite>
  Sprite* Make(const platform::DecodedImage& picture) {
    auto* sprite = MakeComponent<Sprite>(form);
    sprite->SetParent(engine);
    sprite->Picture.AssignBitmap(picture);
    return sprite;
  }

  void FillBack(std::uint32_t colour) {
    // A null destination rectangle fills the whole back surface with `colour`.
    DDBLTFX fill{kBltFxSize, colour};
    ASSERT_EQ(engine->FDDBACK->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
  }

  std::vector<std::uint32_t> Back() { return Read(engine->FDDBACK); }

  static std::vector<std::uint32_t> Read(IDirectDrawSurface* surface) {
    DDSURFACEDESC locked{};
    EXPECT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), DD_OK);
    // The copy is one block of width*height 4-byte pixels. It relies on rows being packed with no
    // padding between them.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(locked.dwWidth) * locked.dwHeight);
    std::memcpy(pixels.data(), locked.lpSurface, pixels.size() * 4);
    surface->Unlock(nullptr);
    return pixels;
  }

  static DDSURFACEDESC Describe(IDirectDrawSurface* surface) {
    DDSURFACEDESC description{};
    surface->GetSurfaceDesc(&description);
    return description;
  }

  std::uint32_t BackPixel(const std::vector<std::uint32_t>& back, int x, int y) const {
    // Rows are indexed by the engine's screen width, so this only fits vectors from Back().
    return back[static_cast<std::size_t>(y) * engine->WidthScreen + x];
  }
};

}  // namespace sprite_test
