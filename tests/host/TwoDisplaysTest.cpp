// The full-screen run on a server with two displays: the scene on the primary, black over the
// other, and the input on the black one handled by the same rules as on the scene's.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TwoDisplayXServer.h"
#include "support/ProgramProcess.h"
#include "support/SilentSound.h"
#include "support/WaitUntil.h"
#include "support/XSession.h"

namespace {

using namespace std::chrono_literals;
using test_support::ProgramProcess;
using test_support::TwoDisplayXServer;
using test_support::XSession;

constexpr int kLeft = TwoDisplayXServer::kPrimaryWidth;  // where the second display starts
constexpr int kRootWidth = TwoDisplayXServer::kPrimaryWidth + TwoDisplayXServer::kSecondWidth;
constexpr int kRootHeight = TwoDisplayXServer::kPrimaryHeight;
constexpr std::uint32_t kDesktop = 0x123456;

struct Screen {
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kRootWidth + x]; }

  // The distinct colours of the scene's area on the primary (1024 x 768 scaled to 1280 x 960,
  // between bars of 32 rows), sampled every fourth pixel.
  std::size_t SceneColours() const {
    std::set<std::uint32_t> colours;
    for (int y = 32; y < kRootHeight - 32; y += 4) {
      for (int x = 0; x < kLeft; x += 4) colours.insert(At(x, y));
    }
    return colours.size();
  }
  // Pixels of the second display that are not black.
  long long LitOnSecond() const {
    long long lit = 0;
    for (int y = 0; y < TwoDisplayXServer::kSecondHeight; ++y) {
      for (int x = kLeft; x < kRootWidth; ++x) lit += At(x, y) != 0 ? 1 : 0;
    }
    return lit;
  }
};

class TwoDisplays : public ::testing::Test {
 protected:
  TwoDisplays() {
    const char* display = std::getenv("DISPLAY");
    previousDisplay_ = display != nullptr ? display : "";
    char pattern[] = "/tmp/lagoonia-two-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    config_ = pattern;
    server_.emplace();
    x_.emplace();
    // A desktop window over the second display: what the run must hide.
    desktop_ = x_->CreateWindow(TwoDisplayXServer::kSecondWidth, TwoDisplayXServer::kSecondHeight, kDesktop);
    XMoveWindow(x_->Raw(), desktop_, kLeft, 0);
    x_->Map(desktop_);
  }
  ~TwoDisplays() override {
    x_.reset();
    server_.reset();
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(config_, ignored);
  }

  Screen Read() { return Screen{x_->Pixels(DefaultRootWindow(x_->Raw()), kRootWidth, kRootHeight)}; }

  std::unique_ptr<ProgramProcess> StartRun() {
    return std::make_unique<ProgramProcess>(
        LAGOONIA_EXE, std::vector<std::string>{"/s"},
        std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(), engine_test::SoundDeviceEnvironment()});
  }

  // Waits until the scene shows on the primary and the second display is black.
  bool WaitForSceneAndBlack(Screen& screen) {
    return test_support::WaitUntil(
        [&] {
          screen = Read();
          return screen.SceneColours() > 500 && screen.LitOnSecond() == 0;
        },
        60s, 200ms);
  }

  // Whether the pointer's cursor, where it now is, shows any pixel.
  bool CursorShows() {
    XFixesCursorImage* image = XFixesGetCursorImage(x_->Raw());
    if (image == nullptr) return false;
    bool shows = false;
    for (int i = 0; i < image->width * image->height; ++i) shows = shows || (image->pixels[i] >> 24) != 0;
    XFree(image);
    return shows;
  }

  // The viewable window that lies exactly over the second display, other than the desktop.
  std::optional<Window> BlackWindow() {
    for (Window window : x_->AllWindows()) {
      XWindowAttributes attributes{};
      if (window == desktop_ || XGetWindowAttributes(x_->Raw(), window, &attributes) == 0) continue;
      if (attributes.map_state == IsViewable && attributes.x == kLeft && attributes.y == 0 &&
          attributes.width == TwoDisplayXServer::kSecondWidth && attributes.height == TwoDisplayXServer::kSecondHeight) {
        return window;
      }
    }
    return std::nullopt;
  }

  std::string previousDisplay_;
  std::filesystem::path config_;
  std::optional<TwoDisplayXServer> server_;
  std::optional<XSession> x_;
  Window desktop_ = 0;
};

TEST_F(TwoDisplays, TheSceneShowsOnThePrimaryAndTheOtherDisplayIsBlack) {
  x_->MovePointer(kLeft + 300, 300);
  Screen before = Read();
  ASSERT_EQ(before.At(kLeft + 10, 10), kDesktop);
  ASSERT_TRUE(CursorShows());
  auto program = StartRun();
  Screen during;
  EXPECT_TRUE(WaitForSceneAndBlack(during))
      << "scene colours " << during.SceneColours() << ", lit on the second display " << during.LitOnSecond();
  EXPECT_TRUE(test_support::WaitUntil([&] { return !CursorShows(); }, 10s)) << "the cursor shows over the black display";
  // The bars of the primary are black too: the scene is where it is on one display.
  for (int x = 0; x < kLeft; x += 16) {
    ASSERT_EQ(during.At(x, 0), 0u) << x;
    ASSERT_EQ(during.At(x, kRootHeight - 1), 0u) << x;
  }
  program->Signal(SIGTERM);
  EXPECT_EQ(program->WaitExit(60s), 0);
  EXPECT_EQ(program->ErrorOutput(), "");
  // The black window went with the run.
  EXPECT_TRUE(test_support::WaitUntil([&] { return Read().At(kLeft + 10, 10) == kDesktop; }, 10s));
}

struct InputCase {
  const char* name;
  int pointerX, pointerY;  // where the pointer rests when the run starts
  // Input on or over the black window that must leave the run going.
  std::function<void(XSession&, Window)> harmless;
  // Input on or over the black window that ends the run.
  std::function<void(XSession&, Window)> ending;
};

TEST_F(TwoDisplays, InputOnTheBlackDisplayFollowsTheRunsRules) {
  const InputCase cases[] = {
      {"Escape after Return and a click",
       kLeft + 300, 300,
       [](XSession& x, Window black) {
         x.PressKey(black, XK_Return);
         x.Click(kLeft + 300, 300);
       },
       [](XSession& x, Window black) { x.PressKey(black, XK_Escape); }},
      {"a jump of the mouse after a slow drift across the displays' border",
       kLeft - 10, 500,
       [](XSession& x, Window) {
         for (int step = 0; step <= 10; ++step) {
           x.MovePointer(kLeft - 10 + 2 * step, 500);
           std::this_thread::sleep_for(20ms);
         }
       },
       [](XSession& x, Window) { x.MovePointer(kLeft + 300, 500); }},
  };
  for (const InputCase& c : cases) {
    x_->MovePointer(c.pointerX, c.pointerY);
    auto program = StartRun();
    Screen screen;
    ASSERT_TRUE(WaitForSceneAndBlack(screen)) << c.name;
    const auto black = BlackWindow();
    ASSERT_TRUE(black.has_value()) << c.name;
    c.harmless(*x_, *black);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(program->Running()) << c.name;
    c.ending(*x_, *black);
    EXPECT_EQ(program->WaitExit(60s), 0) << c.name;
    EXPECT_EQ(program->ErrorOutput(), "") << c.name;
  }
}

}  // namespace
