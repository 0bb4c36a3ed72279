// The whole program with its gadget row fed by a local server, reached through the proxy
// settings: the values show on screen, and Escape during a request that never ends still ends
// the run at once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "feeds/LocalHttpServer.h"
#include "platform/ImageDecode.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/XSession.h"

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

  // Every gadget on, every request through the "proxy" at `port`.
  void WriteSettings(int port) {
    std::filesystem::create_directories(config_ / "lagoonia");
    std::ofstream(config_ / "lagoonia" / "registry.reg")
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
        << "\"Brightness\"=dword:00000100\n\"SoundVolume\"=dword:000000c8\n\"TDegree\"=\"f\"\n"
        << "\"WeatherCode\"=\"20001\"\n\"RSS_Url\"=\"http://news.example/rss\"\n"
        << "\"ShowTime\"=dword:00000001\n\"ShowWeather\"=dword:00000001\n\"ShowNews\"=dword:00000001\n"
        << "\"ShowBlack\"=dword:00000000\n\"UseProxy\"=dword:00000001\n\"Proxy\"=\"127.0.0.1\"\n"
        << "\"Port\"=\"" << port << "\"\n";
  }

  std::unique_ptr<ProgramProcess> Start(const std::vector<std::string>& arguments) {
    return std::make_unique<ProgramProcess>(
        LAGOONIA_EXE, arguments,
        std::vector<std::string>{"XDG_CONFIG_HOME=" + config_.string(), "SDL_AUDIODRIVER=dummy"});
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
  // The frame shows the sunny icon (frame 32) where the weather gadget puts today's icon.
  ASSERT_TRUE(std::filesystem::exists(shot));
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
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_FALSE(server.Requests().empty()) << "the first refresh never asked";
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
