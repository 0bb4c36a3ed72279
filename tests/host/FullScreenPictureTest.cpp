// The full-screen run's frames on the screen itself: the scene fills the screen's height,
// centred between black bars, whether the server shares memory with us or not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <thread>

#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/XSession.h"

namespace {

using namespace std::chrono_literals;
using test_support::ProgramProcess;
using test_support::XSession;

// 1024 x 768 on 1280 x 1024: 1280 x 960 with bars of 32 rows above and below.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kBar = 32;

struct ScreenReading {
  bool barsBlack = false;
  int sceneCoverage = 0;  // percent of the scene area that is not black
  std::size_t colours = 0;
  bool skyAbove = false;  // the top of the scene is bluer than it is red
};

ScreenReading Read(const std::vector<std::uint32_t>& pixels) {
  ScreenReading reading;
  if (pixels.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return reading;
  reading.barsBlack = true;
  std::set<std::uint32_t> colours;
  long long lit = 0;
  long long red = 0;
  long long blue = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
      if (y < kBar || y >= kScreenHeight - kBar) {
        reading.barsBlack = reading.barsBlack && p == 0;
        continue;
      }
      if (p != 0) ++lit;
      if (x % 4 == 0 && y % 4 == 0) colours.insert(p);
      if (y < kBar + 100) {
        red += (p >> 16) & 0xFF;
        blue += p & 0xFF;
      }
    }
  }
  reading.sceneCoverage = static_cast<int>(100 * lit / (static_cast<long long>(kScreenWidth) * (kScreenHeight - 2 * kBar)));
  reading.colours = colours.size();
  reading.skyAbove = blue > red + red / 4;
  return reading;
}

bool LooksLikeTheScene(const ScreenReading& reading) {
  return reading.barsBlack && reading.sceneCoverage > 95 && reading.colours > 500 && reading.skyAbove;
}

void ExpectTheSceneOnTheScreen() {
  char pattern[] = "/tmp/lagoonia-screen-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path config = pattern;
  XSession x;
  {
    ProgramProcess program(LAGOONIA_EXE, {"/s"}, {"XDG_CONFIG_HOME=" + config.string(), "SDL_AUDIODRIVER=dummy"});
    const Window root = DefaultRootWindow(x.Raw());
    ScreenReading reading;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      reading = Read(x.Pixels(root, kScreenWidth, kScreenHeight));
      if (LooksLikeTheScene(reading)) break;
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(LooksLikeTheScene(reading))
        << "bars black " << reading.barsBlack << ", scene lit " << reading.sceneCoverage << "%, colours "
        << reading.colours << ", sky above " << reading.skyAbove;
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(60s), 0);
  }
  std::filesystem::remove_all(config);
}

TEST(FullScreenPicture, TheSceneFillsTheScreensHeightBetweenBlackBars) {
  test_support::ProcessXServer();
  ExpectTheSceneOnTheScreen();
}

TEST(FullScreenPicture, AServerThatSharesNoMemoryShowsTheSameScene) {
  const char* shared = std::getenv("DISPLAY");
  const std::string previous = shared != nullptr ? shared : "";
  {
    test_support::PrivateXServer server("1280x1024x24", {"-extension", "MIT-SHM"});
    ExpectTheSceneOnTheScreen();
  }
  setenv("DISPLAY", previous.c_str(), 1);
}

}  // namespace
