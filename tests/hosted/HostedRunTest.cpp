// The real program in a hosted run, as a screensaver daemon starts it: in a window the test
// made, on an X server of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/SilentSound.h"
#include "support/XSession.h"

#include <X11/extensions/XShm.h>

namespace {

using namespace std::chrono_literals;
using test_support::ProgramProcess;
using test_support::XSession;

constexpr unsigned long kBackground = 0x123456;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HostedRun : public ::testing::Test {
 protected:
  HostedRun() {
    std::string pattern = "/tmp/lagoonia-hosted-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    config_ = pattern;
    // Set here rather than added to the child's environment, where an inherited value would win.
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  ~HostedRun() override {
    std::error_code error;
    std::filesystem::remove_all(config_, error);
  }

  std::unique_ptr<ProgramProcess> Start(const std::vector<std::string>& arguments,
                                        std::vector<std::string> environment = {}) {
    environment.push_back(engine_test::SoundDeviceEnvironment());
    return std::make_unique<ProgramProcess>(LAGOONIA_EXE, arguments, environment);
  }

  // 4:3 frames in a 400 x 200 window: 266 x 200 in the middle, black bars left and right; then
  // taller than wide: 200 x 150 with bars above and below; then a clean end on SIGTERM.
  void ExpectTheSceneFollowsTheWindowsSize(XSession& x) {
    const Window window = x.CreateWindow(400, 200, kBackground);
    x.Map(window);
    auto program = Start({"--root", "--window-id", std::to_string(window)});
    EXPECT_TRUE(WaitForScene(x, window, 400, 200, 67, 0, 333, 200)) << program->ErrorOutput();

    XResizeWindow(x.Raw(), window, 200, 400);
    XSync(x.Raw(), False);
    EXPECT_TRUE(WaitForScene(x, window, 200, 400, 0, 125, 200, 275)) << program->ErrorOutput();

    EXPECT_TRUE(program->Running());
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitExit(60s), 0) << program->ErrorOutput();
    EXPECT_EQ(program->ErrorOutput(), "");
  }

  // Waits until the window shows the scene in the area (left, top)-(right, bottom) and black
  // bars around it.
  ::testing::AssertionResult WaitForScene(Window window, int width, int height, int left, int top, int right,
                                          int bottom) {
    return WaitForScene(x_, window, width, height, left, top, right, bottom);
  }
  static ::testing::AssertionResult WaitForScene(XSession& x, Window window, int width, int height, int left, int top,
                                                 int right, int bottom) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::vector<std::uint32_t> pixels;
    while (std::chrono::steady_clock::now() < deadline) {
      pixels = x.Pixels(window, width, height);
      if (SceneWithBars(pixels, width, height, left, top, right, bottom)) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionFailure() << Describe(pixels, width, left, top, right, bottom);
  }

  // The scene covers the centre and the rows (or columns) outside `inside` are black bars.
  static bool SceneWithBars(const std::vector<std::uint32_t>& pixels, int width, int height, int left, int top,
                            int right, int bottom) {
    if (pixels.size() != static_cast<std::size_t>(width) * height) return false;
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    int scene = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = x >= left && x < right && y >= top && y < bottom;
        const std::uint32_t p = at(x, y);
        if (!inside && p != 0) return false;
        if (p == kBackground) return false;
        if (inside && p != 0) ++scene;
      }
    }
    return scene > (right - left) * (bottom - top) / 2;
  }

  // For failure messages: how many pixels are black, the window's own colour, or other,
  // inside and outside the area.
  static std::string Describe(const std::vector<std::uint32_t>& pixels, int width, int left, int top, int right,
                              int bottom) {
    int counts[2][3] = {};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const int x = static_cast<int>(i % width);
      const int y = static_cast<int>(i / width);
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      const int kind = pixels[i] == 0 ? 0 : pixels[i] == kBackground ? 1 : 2;
      ++counts[inside][kind];
    }
    return "inside black/background/other " + std::to_string(counts[1][0]) + "/" + std::to_string(counts[1][1]) +
           "/" + std::to_string(counts[1][2]) + ", outside " + std::to_string(counts[0][0]) + "/" +
           std::to_string(counts[0][1]) + "/" + std::to_string(counts[0][2]);
  }

  // First: the connection below and the program must meet on the test's own server.
  test_support::PrivateXServer& server_ = test_support::ProcessXServer();
  std::filesystem::path config_;
  XSession x_;
};

// How long a run may take to notice that its window is gone and end.
constexpr auto kEndAfterTheWindow = 3s;

TEST_F(HostedRun, DrawsIntoTheGivenWindowFollowsItsSizeAndEndsCleanlyOnSigterm) {
  ExpectTheSceneFollowsTheWindowsSize(x_);
}

TEST_F(HostedRun, AServerThatSharesNoMemoryGetsTheSameScene) {
  const std::string shared = server_.Display();
  {
    test_support::PrivateXServer server("1280x1024x24", {"-extension", "MIT-SHM"});
    XSession x;
    ASSERT_FALSE(XShmQueryExtension(x.Raw()));
    ExpectTheSceneFollowsTheWindowsSize(x);
  }
  setenv("DISPLAY", shared.c_str(), 1);
}

TEST_F(HostedRun, TheDaemonsWindowVariableAndHexadecimalIdsAreFollowed) {
  const struct {
    std::vector<std::string> arguments;
    bool viaEnvironment;
  } cases[] = {
      {{"-root"}, true},                    // XScreenSaver: the window comes in XSCREENSAVER_WINDOW
      {{"--root"}, true},                   // MATE and Xfce start the desktop entry the same way
      {{"-window-id"}, false},              // the settings program's preview, id in 0x form
      {{"-root", "-window-id"}, false},     // the id wins over --root
  };
  for (const auto& row : cases) {
    const Window window = x_.CreateWindow(320, 240, kBackground);
    x_.Map(window);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", window);
    std::vector<std::string> arguments = row.arguments;
    std::vector<std::string> environment;
    if (row.viaEnvironment) {
      environment.push_back(std::string("XSCREENSAVER_WINDOW=") + hex);
    } else {
      arguments.push_back(hex);
      // A daemon window elsewhere must not be taken.
      environment.push_back("XSCREENSAVER_WINDOW=0x1");
    }
    auto program = Start(arguments, environment);
    EXPECT_TRUE(WaitForScene(window, 320, 240, 0, 0, 320, 240)) << row.arguments[0] << ' ' << program->ErrorOutput();
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitExit(60s), 0) << row.arguments[0];
    x_.Destroy(window);
  }
}

TEST_F(HostedRun, InputNeitherEndsTheRunNorHidesTheCursorForItsOwnUse) {
  const Window window = x_.CreateWindow(320, 240, kBackground);
  x_.Map(window);
  auto program = Start({"--root", "--window-id", std::to_string(window), "-fps"});
  ASSERT_TRUE(WaitForScene(window, 320, 240, 0, 0, 320, 240)) << program->ErrorOutput();
  // What ends a run of its own: far mouse moves, Escape, a click, F2 and F3.
  for (int i = 0; i < 5; ++i) x_.MovePointer(20 + 60 * i, 20 + 40 * i);
  x_.PressKey(window, XK_Escape);
  x_.PressKey(window, XK_F2);
  x_.Click(100, 100);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(program->Running()) << program->ErrorOutput();
  program->Signal(SIGINT);
  EXPECT_EQ(program->WaitExit(60s), 0) << program->ErrorOutput();
}

TEST_F(HostedRun, TheWindowDestroyedAsSigtermArrivesStillEndsCleanly) {
  for (int round = 0; round < 3; ++round) {
    const Window window = x_.CreateWindow(320, 240, kBackground);
    x_.Map(window);
    auto program = Start({"--root", "--window-id", std::to_string(window)});
    ASSERT_TRUE(WaitForScene(window, 320, 240, 0, 0, 320, 240)) << program->ErrorOutput();
    // The daemon's order: the window goes, then the signal (and the other way round).
    if (round % 2 == 0) {
      x_.Destroy(window);
      program->Signal(SIGTERM);
    } else {
      program->Signal(SIGTERM);
      x_.Destroy(window);
    }
    EXPECT_EQ(program->WaitExit(60s), 0) << program->ErrorOutput();
    EXPECT_EQ(program->ErrorOutput().find("X error"), std::string::npos) << program->ErrorOutput();
  }
}

TEST_F(HostedRun, TheRunEndsByItselfOnceTheDaemonDestroysItsWindow) {
  // As XScreenSaver's own programs do: the window is all the run had; nobody signals it.
  const struct {
    const char* what;
    bool viaEnvironment;
  } cases[] = {{"--window-id", false}, {"-root with XSCREENSAVER_WINDOW", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const Window window = x_.CreateWindow(320, 240, kBackground);
    x_.Map(window);
    auto program = row.viaEnvironment
                       ? Start({"-root"}, {"XSCREENSAVER_WINDOW=" + std::to_string(window)})
                       : Start({"--root", "--window-id", std::to_string(window)});
    ASSERT_TRUE(WaitForScene(window, 320, 240, 0, 0, 320, 240)) << program->ErrorOutput();
    x_.Destroy(window);
    EXPECT_EQ(program->WaitExit(kEndAfterTheWindow), 0) << program->ErrorOutput();
    EXPECT_EQ(program->ErrorOutput(), "");
  }
}

TEST_F(HostedRun, AWindowThatIsGoneBeforeTheFirstFrameEndsTheRunQuietly) {
  const Window window = x_.CreateWindow(320, 240, kBackground);
  x_.Map(window);
  auto program = Start({"--root", "--window-id", std::to_string(window)});
  x_.Destroy(window);
  EXPECT_EQ(program->WaitExit(60s), 0) << program->ErrorOutput();
  EXPECT_EQ(program->ErrorOutput(), "");
}

TEST_F(HostedRun, TwoRunsAtOnceBothDrawAndLeaveTheSettingsFileIntact) {
  // A first run writes the settings of a first start.
  {
    const Window window = x_.CreateWindow(160, 120, kBackground);
    x_.Map(window);
    auto first = Start({"--root", "--window-id", std::to_string(window)});
    ASSERT_TRUE(WaitForScene(window, 160, 120, 0, 0, 160, 120)) << first->ErrorOutput();
    first->Signal(SIGTERM);
    ASSERT_EQ(first->WaitExit(60s), 0);
  }
  const std::filesystem::path settings = config_ / "lagoonia" / "registry.reg";
  const std::string before = ReadFile(settings);
  ASSERT_FALSE(before.empty());

  const Window left = x_.CreateWindow(320, 240, kBackground);
  const Window right = x_.CreateWindow(320, 240, kBackground);
  x_.Map(left);
  x_.Map(right);
  XMoveWindow(x_.Raw(), right, 400, 10);
  XSync(x_.Raw(), False);
  auto one = Start({"--root", "--window-id", std::to_string(left)});
  auto two = Start({"--root", "--window-id", std::to_string(right)});
  for (const Window window : {left, right}) {
    EXPECT_TRUE(WaitForScene(window, 320, 240, 0, 0, 320, 240)) << one->ErrorOutput() << two->ErrorOutput();
  }
  one->Signal(SIGTERM);
  two->Signal(SIGTERM);
  EXPECT_EQ(one->WaitExit(60s), 0) << one->ErrorOutput();
  EXPECT_EQ(two->WaitExit(60s), 0) << two->ErrorOutput();
  EXPECT_EQ(ReadFile(settings), before);
}

TEST_F(HostedRun, HelpPrintsTheUsageAndEndsWithZero) {
  char pattern[] = "/tmp/lagoonia-help-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string command = std::string(LAGOONIA_EXE) + " --help > " + pattern;
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string usage = ReadFile(pattern);
  std::remove(pattern);
  for (const char* part : {"/c", "/p WINDOW", "--root", "--window-id", "-no-fps", "--install-xscreensaver",
                           "XSCREENSAVER_WINDOW", "~/.xscreensaver", "registry.reg", "Exit status", "--dump-frame",
                           "--rss-directory", "--weather-feed", "--forecast-api"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

}  // namespace
