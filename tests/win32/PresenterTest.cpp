// The window that takes the display: it covers the primary monitor, each frame is scaled into
// its DIB section with the aspect kept and black bars, and the brightness ramp dims what is
// shown (on the display's ramp or in software) until the full screen ends.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ScreenPixels.h"
#include "platform/Backends.h"
#include "platform/SoftwareGamma.h"
#include "platform/win32/DesktopWindow.h"

namespace {

struct NoEvents final : platform::WindowEvents, platform::ApplicationEvents {
  void WindowKeyDown(unsigned) override {}
  void WindowKeyPress(char) override {}
  void WindowMouseMove(int, int) override {}
  void WindowCloseRequest() override {}
  void ApplicationActivated() override {}
  void ApplicationDeactivated() override {}
  void ApplicationQuitRequested() override {}
};

constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 48;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// Left half red, right half blue.
std::vector<std::uint32_t> Halves() {
  std::vector<std::uint32_t> frame(kFrameWidth * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) frame[y * kFrameWidth + x] = x < kFrameWidth / 2 ? kRed : kBlue;
  }
  return frame;
}

struct PresenterTest : ::testing::Test {
  void Show(platform::FramePresenter& presenter, const std::vector<std::uint32_t>& frame) {
    presenter.Present(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth);
    // The frame reaches the screen on the main thread, through its message loop.
    for (int i = 0; i < 20; ++i) {
      windows->PumpEvents(events, false);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  NoEvents events;
  std::unique_ptr<platform::WindowSystem> windows = platform::CreateWindowSystem({});
};

TEST_F(PresenterTest, FrameCoversTheScreenScaledWithItsAspect) {
  auto window = windows->CreateWindow(events);
  platform::FramePresenter& presenter = window->Presenter();
  ASSERT_TRUE(presenter.BeginFullScreen(kFrameWidth, kFrameHeight));
  Show(presenter, Halves());
  const win32_test::ScreenPixels screen = win32_test::ReadScreen();
  ASSERT_GT(screen.width, 0);
  // The largest 4:3 area that fits, centred: bars above and below on a 5:4 screen.
  const int shownHeight = std::min(screen.height, screen.width * kFrameHeight / kFrameWidth);
  const int shownWidth = shownHeight * kFrameWidth / kFrameHeight;
  const int top = (screen.height - shownHeight) / 2;
  const int left = (screen.width - shownWidth) / 2;
  const int middle = screen.height / 2;
  EXPECT_EQ(screen.At(left + 2, middle), kRed);
  EXPECT_EQ(screen.At(left + shownWidth / 2 - 2, middle), kRed);
  EXPECT_EQ(screen.At(left + shownWidth / 2 + 2, middle), kBlue);
  EXPECT_EQ(screen.At(left + shownWidth - 2, middle), kBlue);
  if (top > 1) {
    EXPECT_EQ(screen.At(screen.width / 2, top / 2), 0u);
    EXPECT_EQ(screen.At(screen.width / 2, screen.height - top / 2), 0u);
  }
  std::vector<std::uint32_t> copy;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(presenter.CopyLastFrame(copy, width, height));
  EXPECT_EQ(copy, Halves());
  presenter.EndFullScreen();
}

TEST_F(PresenterTest, BrightnessDimsWhatIsShownUntilTheFullScreenEnds) {
  std::uint16_t before[768];
  const bool displayRamp = platform::win32::ReadDisplayGamma(before);
  auto window = windows->CreateWindow(events);
  platform::FramePresenter& presenter = window->Presenter();
  ASSERT_TRUE(presenter.BeginFullScreen(kFrameWidth, kFrameHeight));
  DDGAMMARAMP half{};
  for (int i = 0; i < 256; ++i) half.red[i] = half.green[i] = half.blue[i] = static_cast<std::uint16_t>(i * 128);
  ASSERT_TRUE(presenter.SetGammaRamp(half));
  DDGAMMARAMP read{};
  ASSERT_TRUE(presenter.GetGammaRamp(read));
  EXPECT_EQ(std::vector<std::uint16_t>(read.red, read.red + 768), std::vector<std::uint16_t>(half.red, half.red + 768));
  Show(presenter, Halves());

  std::uint16_t now[768];
  const bool onDisplay = platform::win32::ReadDisplayGamma(now) &&
                         std::equal(now, now + 768, half.red);
  const win32_test::ScreenPixels screen = win32_test::ReadScreen();
  const std::uint32_t shownRed = screen.At(screen.width / 4, screen.height / 2);
  // The display's own ramp dims at scan-out; in software the pixels themselves are dimmed.
  EXPECT_EQ(shownRed, onDisplay ? kRed : 0x7F0000u);
  std::vector<std::uint32_t> copy;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(presenter.CopyLastFrame(copy, width, height));
  EXPECT_EQ(copy[0], 0x7F0000u);

  presenter.EndFullScreen();
  ASSERT_TRUE(presenter.GetGammaRamp(read));
  EXPECT_EQ(read.red[255], platform::SoftwareGamma::IdentityRamp().red[255]);
  if (displayRamp) {
    std::uint16_t after[768];
    ASSERT_TRUE(platform::win32::ReadDisplayGamma(after));
    EXPECT_TRUE(std::equal(after, after + 768, before)) << "the user's ramp is given back";
  }
}

}  // namespace
