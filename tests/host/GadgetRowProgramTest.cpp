// The whole program with its gadget row fed by a local server, reached through the proxy
// settings: the served values show on screen where the gadgets write them, the weather gadget
// credits the feed it reads, and Escape during a request that never ends still ends the run at
// once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "feeds/LocalHttpServer.h"
#include "support/DumpedFrame.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/SilentSound.h"
#include "support/XSession.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using test_support::ProgramProcess;
using test_support::XSession;
using testing_support::LocalHttpServer;

const char* const kWeather =
    "<?xml version=\"1.0\" ?><rss><channel><item>"
    "<yweather:condition text=\"Sunny\" code=\"32\" temp=\"75\" />"
    "<yweather:forecast low=\"58\" high=\"79\" code=\"34\" />"
    "<yweather:forecast low=\"60\" high=\"81\" code=\"32\" /></item></channel></rss>";
const char* const kNews =
    "<?xml version=\"1.0\"?><rss><channel><title>Lagoon Gazette</title><link>http://g/</link>"
    "<item><title>Calm seas all week</title></item></channel></rss>";

class GadgetRowProgram : public ::testing::Test {
 protected:
  GadgetRowProgram() {
    std::string pattern = "/tmp/lagoonia-row-XXXXXX";
    config_ = mkdtemp(pattern.data());
  }
  ~GadgetRowProgram() override { std::filesystem::remove_all(config_); }

  // Every gadget on, on the black panel (so the texts stand on black), every request through
  // the "proxy" at `port`.
  void WriteSettings(int port) {
    std::filesystem::create_directories(config_ / "lagoonia");
    std::ofstream(config_ / "lagoonia" / "registry.reg")
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
        << "\"Brightness\"=dword:00000100\n\"SoundVolume\"=dword:000000c8\n\"TDegree\"=\"f\"\n"
        << "\"WeatherCode\"=\"20001\"\n\"RSS_Url\"=\"http://news.example/rss\"\n"
        << "\"ShowTime\"=dword:00000001\n\"ShowWeather\"=dword:00000001\n\"ShowNews\"=dword:00000001\n"
        << "\"ShowBlack\"=dword:00000001\n\"UseProxy\"=dword:00000001\n\"Proxy\"=\"127.0.0.1\"\n"
        << "\"Port\"=\"" << port << "\"\n";
  }

  std::unique_ptr<ProgramProcess> Start(const std::vector<std::string>& arguments) {
    return std::make_unique<ProgramProcess>(
        LAGOONIA_EXE, arguments,
        std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(), engine_test::SoundDeviceEnvironment()});
  }

  // An X server of this test's own: tests that run at the same time never see each other's
  // windows, pointer or keys.
  test_support::PrivateXServer& xServer_ = test_support::ProcessXServer();
  std::filesystem::path config_;
  XSession x_;
};

TEST_F(GadgetRowProgram, TheWeatherAndTheNewsFromTheServerShowOnScreen) {
  // A server that answers as a proxy would: the absolute address arrives as the target.
  LocalHttpServer server([](httplib::Server& http, LocalHttpServer&) {
    http.Get(R"(.*)", [](const httplib::Request& request, httplib::Response& response) {
      const bool weather = request.target.find("forecastrss") != std::string::npos;
      response.set_content(weather ? kWeather : kNews, "application/xml");
    });
  });
  WriteSettings(server.Port());
  const std::string shot = (config_ / "frame.png").string();
  // The reader asks a feed host of the test's naming, through the "proxy".
  auto program = Start({"/s", "--seconds", "4", "--dump-frame", shot, "--weather-feed", "http://weather.example"});
  EXPECT_EQ(program->WaitExit(90s), 0) << program->ErrorOutput();
  const auto requests = server.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_NE(requests[0].target.find("weather.example/forecastrss?p=20001&u=f"), std::string::npos) << requests[0].target;
  EXPECT_NE(requests[1].target.find("news.example/rss"), std::string::npos) << requests[1].target;

  test_support::Picture frame;
  std::string error;
  ASSERT_TRUE(test_support::ReadDumpedFrame(shot, frame, error)) << error;
  ASSERT_EQ(frame.width, 1024);
  ASSERT_EQ(frame.height, 768);
  using test_support::Region;
  // The row with every gadget on: the ticker at x 0, the weather gadget at 571.
  constexpr int kWeather = 571;
  constexpr int kRow = 698;
  test_support::GadgetText expected;
  expected.Draw(kWeather + 153, kRow + 29, "75\xB0", 20, 0xFFFFFF);
  expected.Draw(kWeather + 265, kRow + 29, "60...81\xB0", 20, 0xFFFFFF);
  expected.Draw(90, kRow + 7, "Lagoon Gazette", 16, 0x999999);
  for (const RECT& text : {RECT{kWeather + 153, kRow + 29, kWeather + 204, kRow + 49},
                           RECT{kWeather + 265, kRow + 29, kWeather + 332, kRow + 49}, RECT{90, kRow + 7, 560, kRow + 23}}) {
    ASSERT_GT(test_support::Lit(Region(expected.Shown(), text)), 40);
    EXPECT_EQ(Region(frame, text), Region(expected.Shown(), text)) << "text at " << text.left << ", " << text.top;
  }
  // Today's and tomorrow's icon: the sunny picture (32) of the icon sheet.
  const test_support::Picture sheet = test_support::Resource("VMV3Weather");
  const auto sunny = Region(sheet, RECT{0, 32 * 52, 52, 33 * 52});
  EXPECT_EQ(Region(frame, RECT{kWeather + 94, kRow + 8, kWeather + 146, kRow + 60}), sunny);
  EXPECT_EQ(Region(frame, RECT{kWeather + 206, kRow + 8, kWeather + 258, kRow + 60}), sunny);
  // The feed of the command line is Yahoo! Weather's, and the gadget says so.
  const RECT credit{5, 40, 92, 66};
  EXPECT_EQ(Region(frame, RECT{kWeather + credit.left, kRow + credit.top, kWeather + credit.right, kRow + credit.bottom}),
            Region(test_support::Resource("VGW1"), credit));
  // The news line, the feed's titles between separators, creeps through its band: it stands
  // there at some offset. (The rows compared leave out the picture's rules above and below.)
  const RECT band{15, kRow + 10, 560, kRow + 50};
  const RECT line{band.left, kRow + 27, band.right, kRow + 49};
  const auto shown = Region(frame, line);
  ASSERT_GT(test_support::Lit(shown), 40);
  bool found = false;
  for (int left = band.left - 400; left < band.right && !found; ++left) {
    expected.Clear();
    expected.Draw(left, kRow + 30, "  ***  Calm seas all week  ***  ", 16, 0xFFFFFF, &band);
    found = Region(expected.Shown(), line) == shown;
  }
  EXPECT_TRUE(found) << "the band does not show the served title";
}

TEST_F(GadgetRowProgram, EscapeDuringARequestThatNeverEndsEndsTheRunAtOnce) {
  // A server that takes each request and never answers it (until the test ends).
  LocalHttpServer server([](httplib::Server& http, LocalHttpServer& self) {
    http.Get(R"(.*)", [&self](const httplib::Request&, httplib::Response& response) {
      self.WaitUnlessStopping(120s);
      response.set_content("", "text/plain");
    });
  });
  WriteSettings(server.Port());
  auto program = Start({"/s"});
  const auto window = x_.WaitForWindow("Lagoonia", 60s);
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(test_support::WaitUntil([&] { return !server.Requests().empty(); }, 60s))
      << "the first refresh never asked";
  const auto pressed = std::chrono::steady_clock::now();
  x_.PressKey(*window, XK_Escape);
  EXPECT_EQ(program->WaitExit(60s), 0) << program->ErrorOutput();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // Well before the request's own five-second time-out (sanitizer builds are too slow to tell).
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, 4s);
#else
  (void)pressed;
#endif
}

}  // namespace
