// The software display layer: surfaces, blits, flips to the presenter, lost surfaces, locks,
// gamma, and the recording double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/CallRecorder.h"
#include "platform/fake/HeadlessWindowSystem.h"
#include "platform/SoftwareDisplay.h"

namespace {

// Every window event is ignored; the headless window only needs somewhere to send them.
struct NullEvents : platform::WindowEvents {
  void WindowKeyDown(unsigned) override {}
  void WindowKeyPress(char) override {}
  void WindowMouseMove(int, int) override {}
  void WindowCloseRequest() override {}
};

// Each test starts with an 8 x 6, 32-bit, exclusive full-screen display: a flipping primary with
// one back buffer, which is fetched by its caps.
struct Display : ::testing::Test {
  Display() {
    EXPECT_EQ(driver.DirectDrawCreate(nullptr, &ddraw, nullptr), DD_OK);
    EXPECT_EQ(ddraw->SetCooperativeLevel(&window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // Surfaces created without their own size take this 8 x 6 mode, as the lock test shows.
    EXPECT_EQ(ddraw->SetDisplayMode(8, 6, 32), DD_OK);
    DDSURFACEDESC description{};
    description.dwSize = kSurfaceDescSize;
    description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    description.dwBackBufferCount = 1;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    EXPECT_EQ(ddraw->CreateSurface(&description, &primary, nullptr), DD_OK);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
  }
  // Releases in reverse order of creation: the back buffer, then the primary, then the display
  // object.
  ~Display() override {
    SafeRelease(back);
    SafeRelease(primary);
    SafeRelease(ddraw);
  }

  // A plain off-screen surface of the given size, with the pixels, if any, written through a lock.
  // A failed create is only recorded, so the result may be null.
  IDirectDrawSurface* Offscreen(int width, int height, std::initializer_list<std::uint32_t> pixels = {}) {
    DDSURFACEDESC description{};
    description.dwSize = kSurfaceDescSize;
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.dwWidth = static_cast<DWORD>(width);
    description.dwHeight = static_cast<DWORD>(height);
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(ddraw->CreateSurface(&description, &surface, nullptr), DD_OK);
    if (pixels.size() > 0) Write(surface, pixels);
    return surface;
  }

  // Copies the pixels as one block, which holds only while the pitch is width * 4 bytes. The count
  // must equal width * height, and an ASSERT failure returns before the copy.
  static void Write(IDirectDrawSurface* surface, const std::vector<std::uint32_t>& pixels) {
    DDSURFACEDESC locked{};
    ASSERT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), DD_OK);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(locked.dwWidth * locked.dwHeight));
    std::memcpy(locked.lpSurface, pixels.data(), pixels.size() * 4);
    surface->Unlock(nullptr);
  }

  // Reads the whole surface through a lock, with the same flat-pitch layout as Write.
  static std::vector<std::uint32_t> Read(IDirectDrawSurface* surface) {
    DDSURFACEDESC locked{};
    EXPECT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), DD_OK);
    std::vector<std::uint32_t> pixels(locked.dwWidth * locked.dwHeight);
    std::memcpy(pixels.data(), locked.lpSurface, pixels.size() * 4);
    surface->Unlock(nullptr);
    return pixels;
  }

  NullEvents events;
  platform::HeadlessWindow window{events};
  platform::SoftwareDisplayDriver driver;
  IDirectDraw* ddraw = nullptr;
  IDirectDrawSurface* primary = nullptr;
  IDirectDrawSurface* back = nullptr;
};

// Eight pixels of four bytes give a pitch of 32. A second lock is refused while locked, and a
// second unlock is refused once unlocked.
TEST_F(Display, LockDescribesThirtyTwoBitPixels) {
  DDSURFACEDESC locked{};
  ASSERT_EQ(back->Lock(nullptr, &locked, 0, nullptr), DD_OK);
  EXPECT_EQ(locked.dwWidth, 8u);
  EXPECT_EQ(locked.dwHeight, 6u);
  EXPECT_EQ(locked.lPitch, 32);
  EXPECT_EQ(locked.ddpfPixelFormat.dwRGBBitCount, 32u);
  EXPECT_EQ(back->Lock(nullptr, &locked, 0, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(back->Unlock(nullptr), DD_OK);
  EXPECT_EQ(back->Unlock(nullptr), DDERR_NOTLOCKED);
}

// Sprite rows {1, 0, 3} and {0, 5, 6}, with 0 as the source key, drawn over a back buffer filled
// with 9.
TEST_F(Display, BltFastCopiesARectangleWithAndWithoutTheSourceKey) {
  IDirectDrawSurface* sprite = Offscreen(3, 2, {1, 0, 3, 0, 5, 6});
  DDCOLORKEY key{0, 0};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  DDBLTFX fill{kBltFxSize, 9};
  ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DD_OK);

  RECT all{0, 0, 3, 2};
  // With the key, the sprite's zeros leave the 9 beneath at (2, 1) and (1, 2) relative to the
  // buffer.
  ASSERT_EQ(back->BltFast(1, 1, sprite, &all, DDBLTFAST_SRCCOLORKEY), DD_OK);
  RECT part{1, 0, 3, 2};
  // Columns 1 and 2 without the key: rows {0, 3} and {5, 6} land at (5, 3), the zero included.
  ASSERT_EQ(back->BltFast(5, 3, sprite, &part, DDBLTFAST_NOCOLORKEY), DD_OK);
  const auto pixels = Read(back);
  auto at = [&](int x, int y) { return pixels[y * 8 + x]; };
  const std::uint32_t keyed[2][3] = {{1, 9, 3}, {9, 5, 6}};  // 0 is the key: the fill shows
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(1 + x, 1 + y), keyed[y][x]) << x << "," << y;
  }
  const std::uint32_t opaque[2][2] = {{0, 3}, {5, 6}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(at(5 + x, 3 + y), opaque[y][x]) << x << "," << y;
  }
  // Pixels outside both copies keep the fill.
  EXPECT_EQ(at(0, 0), 9u);
  EXPECT_EQ(at(4, 1), 9u);
  sprite->Release();
}

// Each case passes an edge: x 5 + 4 > 8, y 3 + 4 > 6, a right edge of 5 > 4, a left edge of -1, a
// left edge past the right, and an x at the top of the DWORD range, where x + width wraps in 32
// bits.
TEST_F(Display, BltFastRefusesRectanglesOutsideEitherSurface) {
  IDirectDrawSurface* sprite = Offscreen(4, 4);
  const struct {
    DWORD x, y;
    RECT source;
  } cases[] = {{5, 0, {0, 0, 4, 4}}, {0, 3, {0, 0, 4, 4}}, {0, 0, {0, 0, 5, 4}}, {0, 0, {-1, 0, 2, 2}},
               {0, 0, {3, 0, 2, 2}}, {0xFFFFFFFF, 0, {0, 0, 1, 1}}};
  for (const auto& row : cases) {
    EXPECT_EQ(back->BltFast(row.x, row.y, sprite, &row.source, 0), DDERR_INVALIDRECT);
  }
  sprite->Release();
}

TEST_F(Display, FlipShowsTheBackSurfaceAndSwapsTheChain) {
  // 48 pixels fill the 8 x 6 buffer; the first and last are marked to check the presented frame's
  // order.
  Write(back, {0x112233, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x445566});
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  const platform::FrameSnapshot frame = window.Headless().LastFrame();
  EXPECT_EQ(frame.width, 8);
  EXPECT_EQ(frame.height, 6);
  EXPECT_EQ(frame.pixels.front(), 0x112233u);
  EXPECT_EQ(frame.pixels.back(), 0x445566u);
  // The back surface now holds the previous front: the frame before.
  EXPECT_EQ(Read(back).front(), 0u);
  EXPECT_EQ(Read(primary).front(), 0x112233u);
}

TEST_F(Display, LostSurfacesRefuseDrawingUntilRestoredAndThePrimaryRestoresItsBackBuffer) {
  IDirectDrawSurface* sprite = Offscreen(2, 2);
  // After the loss, drawing, flipping and GetDC all return DDERR_SURFACELOST.
  driver.LoseSurfaces();
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_SURFACELOST);
  EXPECT_EQ(back->BltFast(0, 0, sprite, nullptr, 0), DDERR_SURFACELOST);
  HDC dc = nullptr;
  EXPECT_EQ(back->GetDC(&dc), DDERR_SURFACELOST);
  // Restoring the primary also restores its back buffer, but not the off-screen sprite; a null
  // source rectangle copies the whole sprite once both are restored.
  ASSERT_EQ(primary->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);
  EXPECT_EQ(sprite->IsLost(), DDERR_SURFACELOST);
  ASSERT_EQ(sprite->Restore(), DD_OK);
  EXPECT_EQ(back->BltFast(0, 0, sprite, nullptr, 0), DD_OK);
  sprite->Release();
}

// A drawn off-screen surface that is mostly its corner colour is kept packed: it holds less
// memory, and reads, copies with and without its key, and a restore give what flat pixels give.
TEST_F(Display, APackedSurfaceHoldsLessAndReadsAndCopiesAsItsPixels) {
  // An 8 x 6 block of 0 with seven other pixels in its middle.
  const std::initializer_list<std::uint32_t> pixels = {
      0, 0, 0, 0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 0, 0,  //
      0, 0, 1, 2, 0, 4, 0, 0,  //
      0, 0, 5, 6, 7, 8, 0, 0,  //
      0, 0, 0, 0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::uint32_t> flat(pixels);
  IDirectDrawSurface* sprite = Offscreen(8, 6);
  // Measured while the surface is still flat, before the write packs it.
  const std::size_t unpacked = driver.PixelBytes();
  Write(sprite, pixels);
  EXPECT_LT(driver.PixelBytes(), unpacked);
  EXPECT_EQ(Read(sprite), flat);
  DDCOLORKEY key{0, 0};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

  DDBLTFX fill{kBltFxSize, 9};
  const RECT part{2, 2, 6, 4};
  const struct {
    DWORD flags;
    const RECT* source;
    DWORD x, y;
  } copies[] = {{DDBLTFAST_SRCCOLORKEY, nullptr, 0, 0}, {DDBLTFAST_NOCOLORKEY, nullptr, 0, 0},
                {DDBLTFAST_SRCCOLORKEY, &part, 1, 0}, {DDBLTFAST_NOCOLORKEY, &part, 3, 4}};
  for (const auto& copy : copies) {
    SCOPED_TRACE(std::to_string(copy.flags) + " to " + std::to_string(copy.x) + "," + std::to_string(copy.y));
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DD_OK);
    ASSERT_EQ(back->BltFast(copy.x, copy.y, sprite, copy.source, copy.flags), DD_OK);
    // A null source rectangle stands for the sprite's whole 8 x 6 area.
    const RECT area = copy.source != nullptr ? *copy.source : RECT{0, 0, 8, 6};
    // The expected buffer is the fill with each source pixel moved by the copy's offset; with the
    // key, zeros are skipped.
    std::vector<std::uint32_t> expected(48, 9);
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const std::uint32_t pixel = flat[y * 8 + x];
        if (copy.flags == DDBLTFAST_NOCOLORKEY || pixel != 0) {
          expected[(copy.y + y - area.top) * 8 + copy.x + x - area.left] = pixel;
        }
      }
    }
    EXPECT_EQ(Read(back), expected);
  }

  // After the loss, the restored sprite reads all black; its packed pixels are not kept.
  driver.LoseSurfaces();
  ASSERT_EQ(primary->Restore(), DD_OK);
  ASSERT_EQ(sprite->Restore(), DD_OK);
  EXPECT_EQ(Read(sprite), std::vector<std::uint32_t>(48, 0));
  sprite->Release();
}

// Width x height pixels of `background` with a few others: packed once drawn.
std::vector<std::uint32_t> MostlyOf(std::uint32_t background, int width, int height) {
  // Indices 1, 6, ..., 46 differ: 10 of 48 pixels, each `background + i`, the other 38 the
  // background.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), background);
  for (std::size_t i = 1; i < pixels.size(); i += 5) pixels[i] = background + static_cast<std::uint32_t>(i);
  return pixels;
}

// The flat pixels of a surface that was drawn and packed are kept for the next surface: it
// starts black all the same, and a buffer far too large is left for another.
TEST_F(Display, ABufferGivenBackByAPackedSurfaceServesTheNextWithoutItsPixels) {
  // A spare 48-pixel buffer serves 48, 36 and 24 pixels, but not 20 or 4.
  const struct {
    int width, height;
    bool taken;
  } cases[] = {{8, 6, true}, {6, 6, true}, {8, 3, true}, {4, 5, false}, {2, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    IDirectDrawSurface* drawn = Offscreen(8, 6);
    Write(drawn, MostlyOf(0x777777, 8, 6));
    drawn->Release();  // after packing: its flat pixels, all drawn on, are kept
    const std::size_t spare = driver.SpareBytes();
    // At least 8 * 6 * 4 = 192 bytes, the released surface's flat pixels.
    ASSERT_GE(spare, 8u * 6u * 4u);
    IDirectDrawSurface* next = Offscreen(c.width, c.height);
    // A buffer that is taken shows up as the spare bytes shrinking.
    EXPECT_EQ(driver.SpareBytes() < spare, c.taken);
    // Even in a taken buffer, the new surface reads black, not the 0x777777 left there.
    EXPECT_EQ(Read(next), std::vector<std::uint32_t>(static_cast<std::size_t>(c.width * c.height), 0));
    next->Release();
  }
  // The first flip lets them all go: surfaces are drawn before the frames that show them.
  ASSERT_GT(driver.SpareBytes(), 0u);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  // After the flip no spare bytes remain.
  EXPECT_EQ(driver.SpareBytes(), 0u);
}

// A packed surface unpacked to be drawn on again, or restored, takes a kept buffer that holds
// another surface's pixels; it shows its own.
TEST_F(Display, APackedSurfaceShowsItsOwnPixelsInWhateverBufferItTakes) {
  const std::vector<std::uint32_t> first = MostlyOf(0x101010, 8, 6);
  const std::vector<std::uint32_t> second = MostlyOf(0x202020, 8, 6);
  // `a` is packed by its write; `b` then takes a's flat buffer, and after its own write it is
  // packed too.
  IDirectDrawSurface* a = Offscreen(8, 6);
  Write(a, first);
  IDirectDrawSurface* b = Offscreen(8, 6);
  Write(b, second);  // b took a's flat pixels and gave them back with its own in them
  ASSERT_GT(driver.SpareBytes(), 0u);
  // Reading unpacks each surface into whatever buffer it gets, yet each shows its own pixels.
  EXPECT_EQ(Read(a), first);
  EXPECT_EQ(Read(b), second);

  driver.LoseSurfaces();
  ASSERT_EQ(primary->Restore(), DD_OK);
  for (IDirectDrawSurface* surface : {a, b}) {
    ASSERT_EQ(surface->Restore(), DD_OK);
    EXPECT_EQ(Read(surface), std::vector<std::uint32_t>(48, 0));
  }
  // Drawn again after the restore, a surface's memory is its own once more.
  Write(a, second);
  // `b` stays black, so writes to `a` never land in memory `b` reads.
  EXPECT_EQ(Read(a), second);
  EXPECT_EQ(Read(b), std::vector<std::uint32_t>(48, 0));
  a->Release();
  b->Release();
}

// The count rises by one on create; AddRef makes the first Release return 1, and only the second,
// returning 0, frees it.
TEST_F(Display, SurfacesAreCountedAndFreedByTheirLastRelease) {
  const int before = driver.LiveSurfaces();
  IDirectDrawSurface* sprite = Offscreen(2, 2);
  EXPECT_EQ(driver.LiveSurfaces(), before + 1);
  sprite->AddRef();
  EXPECT_EQ(sprite->Release(), 1u);
  EXPECT_EQ(sprite->Release(), 0u);
  EXPECT_EQ(driver.LiveSurfaces(), before);
}

TEST_F(Display, UnreasonableSurfacesAreRefused) {
  DDSURFACEDESC description{};
  description.dwSize = kSurfaceDescSize;
  description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface* surface = nullptr;
  // Zero width, zero height, 40000 wide and 30000 x 30000 are refused, and the out-pointer stays
  // null.
  for (auto [width, height] : {std::pair<DWORD, DWORD>{0, 5}, {5, 0}, {40000, 1}, {30000, 30000}}) {
    description.dwWidth = width;
    description.dwHeight = height;
    EXPECT_NE(ddraw->CreateSurface(&description, &surface, nullptr), DD_OK) << width << "x" << height;
    EXPECT_EQ(surface, nullptr);
  }
  // The sizes are valid, but a description size other than kSurfaceDescSize is refused with
  // DDERR_INVALIDPARAMS.
  description.dwSize = 100;
  description.dwWidth = description.dwHeight = 4;
  EXPECT_EQ(ddraw->CreateSurface(&description, &surface, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(Display, TheGammaRampDimsWhatIsPresented) {
  IDirectDrawGammaControl* gamma = nullptr;
  ASSERT_EQ(primary->QueryGammaControl(&gamma), DD_OK);
  DDGAMMARAMP ramp{};
  ASSERT_EQ(gamma->GetGammaRamp(0, &ramp), DD_OK);
  // The starting ramp reaches 65535 at its top.
  EXPECT_EQ(ramp.red[255], 65535);
  // Entry i = i * 128 dims 0xFF8040 to 0x7F4020 in the presented frame.
  for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(i * 128);
  ASSERT_EQ(gamma->SetGammaRamp(0, &ramp), DD_OK);
  gamma->Release();
  DDBLTFX fill{kBltFxSize, 0xFF8040};
  back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill);
  primary->Flip(nullptr, 0);
  EXPECT_EQ(window.Headless().LastFrame().pixels[0], 0x7F4020u);
  // Giving the display back restores the user's ramp.
  SafeRelease(back);
  SafeRelease(primary);
  SafeRelease(ddraw);
  // Releasing everything leaves full screen, and the window's ramp again tops out at 65535.
  EXPECT_FALSE(window.Headless().InFullScreen());
  DDGAMMARAMP after{};
  window.Headless().GetGammaRamp(after);
  EXPECT_EQ(after.red[255], 65535);
}

TEST_F(Display, TheRecorderSeesCallsAndForcesResults) {
  platform::CallRecorder recorder;
  driver.AttachRecorder(&recorder);
  // Only the next back.Blt is forced to fail; the second one goes through and fills with 7.
  recorder.FailCall("back.Blt", DDERR_SURFACEBUSY);
  DDBLTFX fill{kBltFxSize, 7};
  EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DDERR_SURFACEBUSY);
  EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
  EXPECT_EQ(Read(back)[0], 7u);
  // Both Blts are recorded, the forced one included, along with the Lock and Unlock made by Read.
  EXPECT_THAT(recorder.Calls(), ::testing::ElementsAre("back.Blt(null,null,null,0x400,100,7)",
                                                       "back.Blt(null,null,null,0x400,100,7)",
                                                       "back.Lock(null,0)", "back.Unlock()"));
  // The recorder is a local, destroyed before the fixture's destructor releases the surfaces, so
  // it is detached first.
  driver.AttachRecorder(nullptr);
}

}  // namespace
