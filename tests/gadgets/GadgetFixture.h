#pragma once
// Gadgets on an open 1024 x 768 engine of the in-memory application, drawn onto a black back
// surface, with a reference surface on which the expected text is drawn with the same device
// context calls, and helpers that compare or inspect rectangles of the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/LocalTime.h"
#include "sprites/SpriteFixture.h"

namespace gadget_test {

using Pixels = std::vector<std::uint32_t>;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A clock set by hand.
struct FakeClock : platform::LocalClock {
  platform::WallTime time{};
  platform::WallTime Now() const override { return time; }
};

// A 1024 x 768 surface that receives text exactly as the gadgets write it: bold Arial of the
// given cell height, transparent background.
class ReferenceSurface {
 public:
  explicit ReferenceSurface(IDirectDraw* ddraw) {
    DDSURFACEDESC description{};
    description.dwSize = kSurfaceDescSize;
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.dwWidth = kScreenWidth;
    description.dwHeight = kScreenHeight;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    EXPECT_EQ(ddraw->CreateSurface(&description, &surface_, nullptr), DD_OK);
    Clear();
  }
  ~ReferenceSurface() { SafeRelease(surface_); }
  ReferenceSurface(const ReferenceSurface&) = delete;
  ReferenceSurface& operator=(const ReferenceSurface&) = delete;

  void Clear() {
    DDBLTFX fill{kBltFxSize, 0};
    EXPECT_EQ(surface_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
  }

  void Text(int x, int y, std::string_view text, int height, COLORREF colour,
            const RECT* clip = nullptr) {
    HDC dc = nullptr;
    ASSERT_EQ(surface_->GetDC(&dc), DD_OK);
    SelectObject(dc, CreateFontA(dc, height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial"));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    ExtTextOutA(dc, x, y, clip != nullptr ? ETO_CLIPPED : 0, clip, text.data(),
                static_cast<unsigned>(text.size()), nullptr);
    surface_->ReleaseDC(dc);
  }

  int Width(std::string_view text, int height) {
    HDC dc = nullptr;
    EXPECT_EQ(surface_->GetDC(&dc), DD_OK);
    SelectObject(dc, CreateFontA(dc, height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial"));
    SIZE size;
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    surface_->ReleaseDC(dc);
    return size.cx;
  }

  // The part of the font's cell above the baseline.
  int Ascent(int height) {
    HDC dc = nullptr;
    EXPECT_EQ(surface_->GetDC(&dc), DD_OK);
    SelectObject(dc, CreateFontA(dc, height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 2, 2, "Arial"));
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    surface_->ReleaseDC(dc);
    return metrics.tmAscent;
  }

  Pixels Read() { return sprite_test::SpriteFixture::Read(surface_); }

 private:
  IDirectDrawSurface* surface_ = nullptr;
};

inline std::uint32_t At(const Pixels& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// The pixels of `pixels` inside `area` (clipped to the screen), row by row.
inline Pixels Region(const Pixels& pixels, RECT area) {
  Pixels out;
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, kScreenHeight); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, kScreenWidth); ++x) {
      out.push_back(At(pixels, x, y));
    }
  }
  return out;
}

// Pixels that are not black inside `area`.
inline int Lit(const Pixels& pixels, RECT area) {
  int count = 0;
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, kScreenHeight); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, kScreenWidth); ++x) {
      count += (At(pixels, x, y) & 0xFFFFFF) != 0;
    }
  }
  return count;
}

// Pixels that are not black outside `area`.
inline int LitOutside(const Pixels& pixels, RECT area) {
  int count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      count += !inside && (At(pixels, x, y) & 0xFFFFFF) != 0;
    }
  }
  return count;
}

// The smallest rectangle holding every pixel that is not black; empty when there is none.
inline RECT InkBounds(const Pixels& pixels) {
  RECT bounds{kScreenWidth, kScreenHeight, 0, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if ((At(pixels, x, y) & 0xFFFFFF) == 0) continue;
      bounds.left = std::min<LONG>(bounds.left, x);
      bounds.top = std::min<LONG>(bounds.top, y);
      bounds.right = std::max<LONG>(bounds.right, x + 1);
      bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
    }
  }
  return bounds;
}

struct GadgetFixture : sprite_test::SpriteFixture {
  GadgetFixture() : reference(engine->FDD) {
    engine->SetInterval(40);
    FillBack(0);
  }

  template <typename Gadget>
  Gadget* MakeGadget(int x, int y) {
    auto* gadget = MakeComponent<Gadget>(form);
    gadget->SetParent(engine);
    gadget->SetShowX(x);
    gadget->SetShowY(y);
    return gadget;
  }

  // The weather icon sheet as the gadget row places it: stretched to the screen, 52-pixel
  // frames, opaque.
  TVMV* MakeWeatherSheet() {
    auto* sheet = MakeComponent<TVMV>(form);
    sheet->SetParent(engine);
    std::string error;
    EXPECT_TRUE(sheet->Picture.LoadFromResource("VMV3Weather", error)) << error;
    sheet->SetStretching(true);
    sheet->SetShowX(0);
    sheet->SetShowY(0);
    sheet->SetYOffsetFrame(52);
    sheet->CreateDXMovie();
    sheet->SetTransparency(false);
    return sheet;
  }

  ReferenceSurface reference;
};

}  // namespace gadget_test
