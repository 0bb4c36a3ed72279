// The full-screen run's frames on the screen itself: the scene fills the screen's height,
// centred between black bars, whether the server shares memory with us or not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/SilentSound.h"
#include "support/XSession.h"

namespace {

using namespace std::chrono_literals;
using test_support::ProgramProcess;
using test_support::XSession;

// 1024 x 768 on 1280 x 1024: 1280 x 960 with bars of 32 rows above and below.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// 1280 / 1024 scales 768 rows to 960, which leaves (1024 - 960) / 2 = 32 black rows at top and
// bottom.
constexpr int kBar = 32;

// A default reading, with barsBlack false, never passes LooksLikeTheScene.
struct ScreenReading {
  bool barsBlack = false;
  int sceneCoverage = 0;  // percent of the scene area that is not black
  // The number of distinct pixel values, sampled at every 4th column of every 4th scene row.
  std::size_t colours = 0;
  bool skyAbove = false;  // the top of the scene is bluer than it is red
};

ScreenReading Read(const std::vector<std::uint32_t>& pixels) {
  ScreenReading reading;
  // A capture of the wrong size gives the default reading, so the polling loop simply tries again.
  if (pixels.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) return reading;
  reading.barsBlack = true;
  std::set<std::uint32_t> colours;
  long long lit = 0;
  long long red = 0;
  long long blue = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
      // Bar rows are only checked for pure black; they count toward neither coverage, colours nor
      // sky.
      if (y < kBar || y >= kScreenHeight - kBar) {
        reading.barsBlack = reading.barsBlack && p == 0;
        continue;
      }
      if (p != 0) ++lit;
      if (x % 4 == 0 && y % 4 == 0) colours.insert(p);
      // The sky is judged on the first 100 rows of the scene, rows 32 to 131.
      if (y < kBar + 100) {
        red += (p >> 16) & 0xFF;
        blue += p & 0xFF;
      }
    }
  }
  // Coverage is a truncated percentage of the 1280 x 960 scene area: 1,200,000 lit pixels of
  // 1,228,800 gives 97.
  reading.sceneCoverage = static_cast<int>(100 * lit / (static_cast<long long>(kScreenWidth) * (kScreenHeight - 2 * kBar)));
  reading.colours = colours.size();
  // Blue must exceed red by more than a quarter, with integer division: a red sum of 1000 needs a
  // blue sum above 1250.
  reading.skyAbove = blue > red + red / 4;
  return reading;
}

bool LooksLikeTheScene(const ScreenReading& reading) {
  return reading.barsBlack && reading.sceneCoverage > 95 && reading.colours > 500 && reading.skyAbove;
}

// The mean of the red, green and blue of the sky's rows on the screen.
double SkyBrightness(const std::vector<std::uint32_t>& pixels) {
  // The sum covers every other column of scene rows 40 to 127. Each pixel adds its three channels
  // to `count`, so the result is a mean channel value from 0 to 255.
  long long sum = 0;
  long long count = 0;
  for (int y = kBar + 8; y < kBar + 96; ++y) {
    for (int x = 0; x < kScreenWidth; x += 2) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
      sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      count += 3;
    }
  }
  return count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
}

// Runs the screensaver full screen until the scene shows; the sky's brightness then. With
// `brightness`, the settings hold that value (and the other eleven defaults).
double RunAndReadTheSky(std::optional<int> brightness = std::nullopt) {
  // mkdtemp replaces the XXXXXX in place, so `pattern` then names the new directory.
  char pattern[] = "/tmp/lagoonia-screen-XXXXXX";
  EXPECT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path config = pattern;
  // With no brightness, no settings file is written and the program runs on whatever it finds in
  // an empty config directory.
  if (brightness) {
    std::filesystem::create_directories(config / "lagoonia");
    char value[16];
    // The value is written as eight hex digits for the dword entry: 256 becomes 00000100 and 128
    // becomes 00000080.
    std::snprintf(value, sizeof value, "%08x", *brightness);
    std::ofstream(config / "lagoonia" / "registry.reg")
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
        << "\"Brightness\"=dword:" << value << "\n\"SoundVolume\"=dword:000000c8\n\"TDegree\"=\"f\"\n"
        << "\"WeatherCode\"=\"20001\"\n\"RSS_Url\"=\"http://127.0.0.1:9/rss\"\n\"ShowTime\"=dword:00000000\n"
        << "\"ShowWeather\"=dword:00000000\n\"ShowNews\"=dword:00000000\n\"ShowBlack\"=dword:00000000\n"
        << "\"UseProxy\"=dword:00000000\n\"Proxy\"=\"\"\n\"Port\"=\"\"\n\n";
  }
  XSession x;
  double sky = 0;
  {
    ProgramProcess program(LAGOONIA_EXE, {"/s"},
                           {"XDG_CONFIG_HOME=" + config.string(), engine_test::SoundDeviceEnvironment()});
    const Window root = DefaultRootWindow(x.Raw());
    ScreenReading reading;
    std::vector<std::uint32_t> pixels;
    // The screen is polled every 100 ms for up to 60 s. The last reading is kept so that the
    // failure message shows how near it came.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      pixels = x.Pixels(root, kScreenWidth, kScreenHeight);
      reading = Read(pixels);
      if (LooksLikeTheScene(reading)) break;
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(LooksLikeTheScene(reading))
        << "bars black " << reading.barsBlack << ", scene lit " << reading.sceneCoverage << "%, colours "
        << reading.colours << ", sky above " << reading.skyAbove;
    // The sky is read only from a capture that matched the scene; otherwise 0 is returned.
    if (LooksLikeTheScene(reading)) sky = SkyBrightness(pixels);
    // The program must end with exit code 0 within 60 s of SIGTERM.
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitExit(60s), 0);
  }
  std::filesystem::remove_all(config);
  return sky;
}

void ExpectTheSceneOnTheScreen() { RunAndReadTheSky(); }

TEST(FullScreenPicture, TheSceneFillsTheScreensHeightBetweenBlackBars) {
  test_support::ProcessXServer();
  ExpectTheSceneOnTheScreen();
}

TEST(FullScreenPicture, BrightnessDimsTheSceneOnTheScreen) {
  test_support::ProcessXServer();
  // Each run starts its own process with its own config directory. Halving the brightness value
  // should bring the sky to roughly half, so the ratio must lie between 0.35 and 0.65.
  const double full = RunAndReadTheSky(256);
  const double half = RunAndReadTheSky(128);
  ASSERT_GT(full, 0.0);
  EXPECT_GT(half / full, 0.35) << half << " / " << full;
  EXPECT_LT(half / full, 0.65) << half << " / " << full;
}

TEST(FullScreenPicture, AServerThatSharesNoMemoryShowsTheSameScene) {
  // DISPLAY is saved and set back once the private server's scope ends, so later tests use the
  // earlier display. An unset variable comes back as empty.
  const char* shared = std::getenv("DISPLAY");
  const std::string previous = shared != nullptr ? shared : "";
  {
    // The server matches the 1280 x 1024 screen the readings assume and runs with the MIT-SHM
    // extension turned off.
    test_support::PrivateXServer server("1280x1024x24", {"-extension", "MIT-SHM"});
    ExpectTheSceneOnTheScreen();
  }
  setenv("DISPLAY", previous.c_str(), 1);
}

}  // namespace
