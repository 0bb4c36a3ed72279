// The real executable in each run mode, under the test's X server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/ImageDecode.h"
#include "support/DecodedAsset.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/SilentSound.h"
#include "support/XSession.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using test_support::ProgramProcess;
using test_support::XSession;

class HostProgram : public ::testing::Test {
 protected:
  HostProgram() {
    std::string pattern = "/tmp/lagoonia-host-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    config_ = pattern;
  }
  ~HostProgram() override {
    std::error_code error;
    std::filesystem::remove_all(config_, error);
  }

  std::unique_ptr<ProgramProcess> Start(const std::vector<std::string>& arguments) {
    return std::make_unique<ProgramProcess>(
        LAGOONIA_EXE, arguments,
        std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(), engine_test::SoundDeviceEnvironment()});
  }

  // Closes the message box with this caption by pressing Enter on it.
  void CloseMessageBox(const std::string& caption) {
    const auto box = x_.WaitForWindow(caption);
    ASSERT_TRUE(box.has_value()) << "no message box \"" << caption << '"';
    x_.PressKey(*box, XK_Return);
  }

  // An X server of this test's own: tests that run at the same time never see each other's
  // windows, pointer or keys.
  test_support::PrivateXServer& xServer_ = test_support::ProcessXServer();
  std::filesystem::path config_;
  XSession x_;
};

TEST_F(HostProgram, PasswordChangeWithoutMprShowsItsMessageBoxAndEnds) {
  auto program = Start({"/a", "4711"});
  CloseMessageBox("Screen saver");
  EXPECT_EQ(program->WaitExit(60s), 0);
  EXPECT_NE(program->ErrorOutput().find("MPR.DLL not found: cannot change password."), std::string::npos);
}

TEST_F(HostProgram, ABadOrMissingWindowHandleGetsTheExceptionReport) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {{{"/p", "abc"}, "'abc' is not a valid integer value."},
               {{"/p"}, "'' is not a valid integer value."},
               {{"/a", "12x"}, "'12x' is not a valid integer value."}};
  for (const auto& row : cases) {
    auto program = Start(row.arguments);
    CloseMessageBox("Lagoonia");
    EXPECT_EQ(program->WaitExit(60s), 0);
    EXPECT_NE(program->ErrorOutput().find(row.message), std::string::npos) << program->ErrorOutput();
  }
}

TEST_F(HostProgram, PreviewWaitsForTheWindowDrawsThePictureOnceAndEnds) {
  const platform::DecodedImage picture = test_support::DecodedAsset("PREVIEWBMP");
  ASSERT_EQ(picture.width, 154);
  ASSERT_EQ(picture.height, 116);

  const Window window = x_.CreateWindow(200, 150);
  auto program = Start({"/p", std::to_string(window)});
  // Not viewable yet: the program waits.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(program->Running());
  x_.Map(window);
  EXPECT_EQ(program->WaitExit(60s), 0);
  const auto pixels = x_.Pixels(window, 200, 150);
  ASSERT_EQ(pixels.size(), 200u * 150u);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t expected = x < 154 && y < 116 ? picture.pixels[y * 154 + x] : 0x123456u;
      ASSERT_EQ(pixels[y * 200 + x], expected) << "at " << x << "," << y;
    }
  }
  x_.Destroy(window);
}

TEST_F(HostProgram, PreviewOfAWindowThatIsGoneEndsQuietly) {
  const Window window = x_.CreateWindow(50, 50);
  x_.Destroy(window);
  auto gone = Start({"/p", std::to_string(window)});
  EXPECT_EQ(gone->WaitExit(60s), 0);

  const Window later = x_.CreateWindow(50, 50);
  auto waiting = Start({"/p", std::to_string(later)});
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(waiting->Running());
  x_.Destroy(later);
  EXPECT_EQ(waiting->WaitExit(60s), 0);
  EXPECT_EQ(waiting->ErrorOutput(), "");
}

TEST_F(HostProgram, SettingsModeShowsTheConfigurationWindowWhateverFollowsTheLetter) {
  for (const char* argument : {"/c", "/c:4711", "-C"}) {
    auto program = Start({argument});
    const auto window = x_.WaitForWindow("Screensaver Configuration");
    ASSERT_TRUE(window.has_value()) << argument;
    x_.PressKey(*window, XK_Escape);
    EXPECT_EQ(program->WaitExit(60s), 0) << argument;
  }
}

TEST_F(HostProgram, TheRunEndsCleanlyOnEscapeAndOnSigterm) {
  for (const bool escape : {true, false}) {
    auto program = Start({"/s"});
    const auto window = x_.WaitForWindow("Lagoonia");
    ASSERT_TRUE(window.has_value());
    std::this_thread::sleep_for(200ms);
    if (escape) {
      x_.PressKey(*window, XK_Escape);
    } else {
      program->Signal(SIGTERM);
    }
    EXPECT_EQ(program->WaitExit(60s), 0) << (escape ? "Escape" : "SIGTERM");
    EXPECT_EQ(program->ErrorOutput(), "");
  }
  // The run wrote the first-run settings.
  EXPECT_TRUE(std::filesystem::exists(config_ / "lagoonia" / "registry.reg"));
}

// Without a sound device (ALSA's default device names a card that is not there): the run goes
// on silent, says so once in its own words, and no library's diagnostics reach standard error.
TEST_F(HostProgram, WithoutASoundDeviceTheRunIsSilentAndSaysSoOnce) {
  auto program = std::make_unique<ProgramProcess>(
      LAGOONIA_EXE, std::vector<std::string>{"/s", "--window", "--seconds", "2"},
      std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(), engine_test::SoundDeviceEnvironment(false)});
  EXPECT_EQ(program->WaitExit(60s), 0);
  const std::string error = program->ErrorOutput();
  EXPECT_EQ(error.find("ALSA lib"), std::string::npos) << error;
  std::size_t lines = 0;
  for (const char c : error) lines += c == '\n';
  EXPECT_EQ(lines, 1u) << error;
  EXPECT_EQ(error.rfind("lagoonia: no sound device can be opened (", 0), 0u) << error;
  EXPECT_NE(error.find("); the run is silent\n"), std::string::npos) << error;
}

TEST_F(HostProgram, OtherKeysDoNotEndTheRun) {
  auto program = Start({"/s"});
  const auto window = x_.WaitForWindow("Lagoonia");
  ASSERT_TRUE(window.has_value());
  for (KeySym key : {XK_Return, XK_space, XK_a, XK_F5}) x_.PressKey(*window, key);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(program->Running());
  program->Signal(SIGTERM);
  EXPECT_EQ(program->WaitExit(60s), 0);
}

}  // namespace

namespace {

TEST_F(HostProgram, RealPointerMovesEndTheRunOnlyBeyondFivePixels) {
  // The pointer rests where the run starts: the first position the run learns (the window
  // appearing under the pointer, or the first move) only records.
  x_.MovePointer(600, 500);
  auto program = Start({"/s"});
  const auto window = x_.WaitForWindow("Lagoonia");
  ASSERT_TRUE(window.has_value());
  std::this_thread::sleep_for(300ms);
  // Moves of five pixels and a click keep it running.
  x_.MovePointer(600, 500);
  std::this_thread::sleep_for(100ms);
  for (int step = 1; step <= 6; ++step) {
    x_.MovePointer(600 + 5 * step, 500 + 5 * step);
    std::this_thread::sleep_for(50ms);
  }
  XTestFakeButtonEvent(x_.Raw(), 1, True, CurrentTime);
  XTestFakeButtonEvent(x_.Raw(), 1, False, CurrentTime);
  XSync(x_.Raw(), False);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(program->Running());
  x_.MovePointer(636, 530);
  EXPECT_EQ(program->WaitExit(60s), 0);
}

}  // namespace

namespace {

// A settings key holding only some values, or a value of another type (an interrupted first
// run, a hand edit): the run starts, says once on standard error which values took their
// defaults, completes the key, and ends by itself when its time is up.
TEST_F(HostProgram, ASettingsKeyLackingValuesIsCompletedAndTheRunGoesOn) {
  const std::string key = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n";
  const std::string file = (config_ / "lagoonia" / "registry.reg").string();
  const struct {
    const char* what;
    std::string stored;
    std::string replaced;
    std::string kept;  // a stored line that must stay as it was
  } cases[] = {
      {"only Brightness", key + "\"Brightness\"=dword:000000c0\n",
       "SoundVolume, TDegree, WeatherCode, RSS_Url, ShowTime, ShowWeather, ShowNews, ShowBlack, UseProxy, Proxy, Port",
       "\"Brightness\"=dword:000000c0\n"},
      {"Brightness as text", key + "\"Brightness\"=\"256\"\n\"SoundVolume\"=dword:00000010\n",
       "Brightness, TDegree, WeatherCode, RSS_Url, ShowTime, ShowWeather, ShowNews, ShowBlack, UseProxy, Proxy, Port",
       "\"SoundVolume\"=dword:00000010\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(config_ / "lagoonia");
    std::filesystem::create_directories(config_ / "lagoonia");
    std::ofstream(file) << c.stored;
    auto program = Start({"/s", "--window", "--seconds", "2"});
    EXPECT_EQ(program->WaitExit(60s), 0) << "the run ends by itself, no message box holds it";
    EXPECT_EQ(program->ErrorOutput(),
              "lagoonia: settings: " + file + ": replaced missing or invalid " + c.replaced + " with their defaults\n");
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.kept), std::string::npos) << text;
    int values = 0;
    for (std::size_t at = 0; (at = text.find("\n\"", at)) != std::string::npos; ++at) ++values;
    EXPECT_EQ(values, 12) << text;
  }
}

// Settings that cannot be saved (a file where the settings folder belongs): the run goes on
// with the defaults, and of its loads (the scene's, the engine's, the hidden dialog's) only
// the first says so.
TEST_F(HostProgram, SettingsThatCannotBeSavedAreSaidOnceAndTheRunGoesOn) {
  std::ofstream(config_ / "lagoonia") << "in the way";
  auto program = Start({"/s", "--window", "--seconds", "2"});
  EXPECT_EQ(program->WaitExit(60s), 0);
  const std::string folder = (config_ / "lagoonia").string();
  EXPECT_EQ(program->ErrorOutput(), "lagoonia: settings: " + folder +
                                        "/registry.reg: the default settings could not be written (cannot make "
                                        "the folder '" + folder + "': Not a directory); they are used for this run only\n");
}

TEST_F(HostProgram, F3HandsTheForecastPageToTheBrowserAndEndsTheRun) {
  // The user's browser is what xdg-open starts: a recording one, first on the program's PATH.
  const std::filesystem::path bin = config_ / "bin";
  const std::filesystem::path record = config_ / "opened";
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  std::filesystem::create_directories(config_ / "lagoonia");
  auto program = std::make_unique<ProgramProcess>(
      LAGOONIA_EXE, std::vector<std::string>{"/s"},
      std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(), engine_test::SoundDeviceEnvironment(),
                               "PATH=" + bin.string() + ":" + std::getenv("PATH")});
  const auto window = x_.WaitForWindow("Lagoonia", 60s);
  ASSERT_TRUE(window.has_value());
  std::this_thread::sleep_for(300ms);
  x_.PressKey(*window, XK_F3);
  EXPECT_EQ(program->WaitExit(60s), 0);
  test_support::WaitUntil([&] { return std::filesystem::exists(record); }, 4s);
  std::ifstream in(record);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "https://www.yr.no/en/forecast/daily-table/38.9121,-77.0214");
}

}  // namespace
