// The fader and the two-state bitmap button as Windows windows, driven with the mouse messages
// Windows sends them, and painted through WM_PRINTCLIENT into a bitmap whose pixels are read.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/win32/dialog/BitmapButtonControl.h"
#include "platform/win32/dialog/FaderControl.h"

namespace {

using dialog::win32::BitmapButtonControl;
using dialog::win32::FaderControl;

// Tests the fader and the two-state bitmap button as real child windows of a hidden parent window.
// Each fixture builds solid-colour pictures, creates the control from them and hooks its callback
// so that every report is recorded. Mouse input is sent straight to the control with SendMessageW,
// which is handled before it returns, so no message loop is needed. Painted then has the control
// draw into a 32-bit bitmap and copies the pixels out. Pure-channel colours let each pixel read
// tell track, knob, picture and background apart.
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;

platform::DecodedImage Solid(int width, int height, std::uint32_t rgb) {
  platform::DecodedImage picture;
  picture.width = width;
  picture.height = height;
  // The size is computed in size_t before the multiply; Solid(199, 24, kGreen) gives 4776 pixels
  // of one value.
  picture.pixels.assign(static_cast<std::size_t>(width) * height, rgb);
  return picture;
}

// The dialog's knob size: red, with its left column in the key colour, which the bottom-left
// pixel names.
platform::DecodedImage KeyedKnob() {
  platform::DecodedImage knob = Solid(34, 16, kRed);
  // Index y * width is column 0 of row y, so all 16 rows turn blue there, leaving a one-pixel
  // keyed column and a red 33x16 rest.
  for (int y = 0; y < knob.height; ++y) knob.pixels[static_cast<std::size_t>(y) * knob.width] = kBlue;
  return knob;
}

// A top-level window of the test, never shown, that the controls are children of.
class ParentWindow {
 public:
  ParentWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LagooniaSkinTestParent";
    // Every fixture registers again; after the first time the call fails, its result is ignored,
    // and the earlier registration still serves CreateWindowExW.
    RegisterClassW(&windowClass);
    // No WS_VISIBLE, so the window never appears; 400x200 holds every control placed on it.
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  ~ParentWindow() { DestroyWindow(window_); }
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// What the control paints, read back from a 32-bit bitmap (0x00RRGGBB per pixel).
class Painted {
 public:
  explicit Painted(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    // A client rectangle always starts at 0,0, so right and bottom are the width and height.
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    // A negative height makes the bitmap top-down, so row 0 is the top row, as At's y * width + x
    // expects.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // WM_PRINTCLIENT makes the control paint its client area into this memory DC; GdiFlush then
    // pushes any batched drawing into the bits before they are copied.
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_);
    // The old object goes back in first, because a bitmap still selected into a DC cannot be
    // deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // The mask drops the top byte so the result compares with the 0x00RRGGBB constants.
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

LPARAM At(int x, int y) {
  // Going through short keeps negative coordinates as 16-bit two's complement, so -40 is sent as
  // 0xFFD8 and reads back signed.
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

void Press(HWND control, int x, int y, UINT message = WM_LBUTTONDOWN) {
  // Only a left press sets MK_LBUTTON; the other buttons send 0, and the tests show they still
  // drag and click.
  SendMessageW(control, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, At(x, y));
}
void MoveTo(HWND control, int x, int y) { SendMessageW(control, WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
void Release(HWND control, int x, int y, UINT message = WM_LBUTTONUP) { SendMessageW(control, message, 0, At(x, y)); }

class FaderFixture : public ::testing::Test {
 protected:
  // The track is 199x24 and the knob 34x16, so the knob can travel 199 - 34 = 165 pixels.
  FaderFixture() : fader(parent.Get(), 10, 10, 1, ground, knob) {
    fader.OnValueChanged = [this] { reported.push_back(fader.Value()); };
  }
  // The parent is declared before the control, so it is built first and destroyed after it.
  ParentWindow parent;
  platform::DecodedImage ground = Solid(199, 24, kGreen);
  platform::DecodedImage knob = KeyedKnob();
  FaderControl fader;
  std::vector<int> reported;  // the value at each change event
};

TEST_F(FaderFixture, TakesTheTracksSizeAndStartsAtTheRightEnd) {
  RECT client{};
  GetClientRect(fader.Window(), &client);
  EXPECT_EQ(client.right, 199);
  EXPECT_EQ(client.bottom, 24);
  EXPECT_EQ(fader.Value(), 256);
}

TEST_F(FaderFixture, EveryMoveOfADragSetsTheClampedValueAndReportsIt) {
  // v = ((x - 17) * 256) / 165, clamped to 0..256; the pointer may leave the control.
  struct Case {
    int x;
    int value;
  };
  // For example x = 100 gives (83 * 256) / 165 = 128 after truncation, and x = 60 gives 11008 /
  // 165 = 66; the repeated 60 checks that an unchanged value still reports.
  const Case cases[] = {{17, 0}, {182, 256}, {100, 128}, {5, 0}, {-40, 0}, {400, 256}, {60, 66}, {60, 66}};
  // A press at x = 90 would map to 113, so the unchanged 200 shows the press alone sets nothing.
  fader.SetValue(200);
  Press(fader.Window(), 90, 12);
  EXPECT_EQ(fader.Value(), 200) << "the press itself changes nothing";
  EXPECT_TRUE(reported.empty());
  std::vector<int> expected;
  for (const Case& c : cases) {
    MoveTo(fader.Window(), c.x, 12);
    EXPECT_EQ(fader.Value(), c.value) << "x = " << c.x;
    expected.push_back(c.value);
  }
  // One report a move, also for the move that kept the value.
  EXPECT_EQ(reported, expected);
  Release(fader.Window(), 60, 12);
  EXPECT_EQ(reported.size(), expected.size()) << "the release reports nothing";
  EXPECT_EQ(fader.Value(), 66);
}

TEST_F(FaderFixture, MovesOutsideADragChangeNothing) {
  fader.SetValue(100);
  // A move before any press, a press and release with no move between, then a move after the
  // release.
  MoveTo(fader.Window(), 17, 12);
  Press(fader.Window(), 50, 12);
  Release(fader.Window(), 50, 12);
  MoveTo(fader.Window(), 182, 12);
  EXPECT_EQ(fader.Value(), 100);
  EXPECT_TRUE(reported.empty());
}

TEST_F(FaderFixture, AnyMouseButtonDrags) {
  Press(fader.Window(), 50, 12, WM_RBUTTONDOWN);
  MoveTo(fader.Window(), 17, 12);
  Release(fader.Window(), 17, 12, WM_RBUTTONUP);
  EXPECT_EQ(fader.Value(), 0);
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(FaderFixture, AValueSetFromCodeIsStoredUnclampedAndNotReported) {
  // Unlike a drag, SetValue keeps values outside 0..256.
  fader.SetValue(300);
  EXPECT_EQ(fader.Value(), 300);
  fader.SetValue(-5);
  EXPECT_EQ(fader.Value(), -5);
  EXPECT_TRUE(reported.empty());
}

TEST_F(FaderFixture, TheKnobIsDrawnOnTheTrackWithItsKeyColourLeftOut) {
  // The knob's left edge at (165 * value) / 256, its top at 24 / 2 - 16 / 2 - 1 = 3.
  struct Case {
    int value;
    int knobLeft;
  };
  // For value 128 the knob's left edge is (165 * 128) / 256 = 82.
  for (const Case c : {Case{0, 0}, Case{256, 165}, Case{128, 82}}) {
    fader.SetValue(c.value);
    const Painted painted(fader.Window());
    // Row 11 and column knobLeft + 10 lie inside the knob's red part, which spans rows 3 to 18.
    EXPECT_EQ(painted.At(c.knobLeft + 10, 3 + 8), kRed) << "value " << c.value;
    // The knob's keyed column shows the track.
    EXPECT_EQ(painted.At(c.knobLeft, 3 + 8), kGreen) << "value " << c.value;
    EXPECT_EQ(painted.At(c.knobLeft, 3 + 15), kGreen) << "value " << c.value;
    // Above and below the knob, the track.
    EXPECT_EQ(painted.At(c.knobLeft + 10, 2), kGreen) << "value " << c.value;
    EXPECT_EQ(painted.At(c.knobLeft + 10, 19), kGreen) << "value " << c.value;
  }
}

class ButtonFixture : public ::testing::Test {
 protected:
  // Placed at (20,20) with id 2; yellow is the background colour passed to the button.
  ButtonFixture() : button(parent.Get(), 20, 20, 2, released, pressed, kYellow) {
    button.OnClick = [this] { ++clicks; };
  }
  ParentWindow parent;
  platform::DecodedImage released = Solid(76, 26, kGreen);
  platform::DecodedImage pressed = Solid(76, 26, kRed);
  BitmapButtonControl button;
  int clicks = 0;
};

TEST_F(ButtonFixture, APressShowsThePressedPictureAndEveryReleaseClicksOnce) {
  RECT client{};
  GetClientRect(button.Window(), &client);
  EXPECT_EQ(client.right, 76);
  EXPECT_EQ(client.bottom, 26);
  EXPECT_EQ(Painted(button.Window()).At(30, 13), kGreen);
  for (int round = 1; round <= 2; ++round) {
    Press(button.Window(), 30, 13);
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(Painted(button.Window()).At(30, 13), kRed);
    EXPECT_EQ(clicks, round - 1) << "a press does not click";
    Release(button.Window(), 30, 13);
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(Painted(button.Window()).At(30, 13), kGreen);
    EXPECT_EQ(clicks, round);
  }
}

TEST_F(ButtonFixture, MovingOffTheButtonDoesNotCancelTheClick) {
  Press(button.Window(), 30, 13);
  // (-40, 60) is outside the 76x26 client area, yet the button stays pressed.
  MoveTo(button.Window(), -40, 60);
  EXPECT_TRUE(button.Pressed());
  Release(button.Window(), -40, 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, EveryMouseButtonClicks) {
  const struct {
    UINT down;
    UINT up;
  } buttons[] = {{WM_RBUTTONDOWN, WM_RBUTTONUP}, {WM_MBUTTONDOWN, WM_MBUTTONUP}};
  int expected = 0;
  for (const auto& b : buttons) {
    Press(button.Window(), 5, 5, b.down);
    EXPECT_TRUE(button.Pressed());
    Release(button.Window(), 5, 5, b.up);
    EXPECT_EQ(clicks, ++expected);
  }
}

TEST(BitmapButton, WithoutAPressedPictureThePressShowsTheBackground) {
  ParentWindow parent;
  const platform::DecodedImage released = Solid(76, 26, kGreen);
  // An empty image stands as the pressed picture, so the press paints the yellow background
  // instead.
  const platform::DecodedImage none;
  BitmapButtonControl button(parent.Get(), 0, 0, 3, released, none, kYellow);
  SendMessageW(button.Window(), WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  EXPECT_EQ(Painted(button.Window()).At(3, 3), kYellow);
  SendMessageW(button.Window(), WM_LBUTTONUP, 0, At(3, 3));
  EXPECT_EQ(Painted(button.Window()).At(3, 3), kGreen);
}

}  // namespace
