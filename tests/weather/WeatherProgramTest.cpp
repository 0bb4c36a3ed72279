// The whole program with the weather gadget on and its built-in gateway pointed at a stand-in
// forecast service: the gateway asks for the place's coordinates, the forecast's values show
// where the gadget writes them, the gadget credits Open-Meteo, and the run ends normally.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ForecastStandIn.h"
#include "platform/Resources.h"
#include "support/DumpedFrame.h"
#include "support/ProgramProcess.h"
#include "support/SilentSound.h"
#include "support/XSession.h"
#include "weather/PlaceTable.h"

namespace {

using namespace std::chrono_literals;

// Fixture giving each test a fresh directory under /tmp, used as XDG_CONFIG_HOME for the program,
// and an XSession member held for the test's whole life.
class WeatherProgram : public ::testing::Test {
 protected:
  WeatherProgram() {
    std::string pattern = "/tmp/lagoonia-weather-XXXXXX";
    // mkdtemp fills in the trailing XXXXXX inside the buffer itself, so the pattern must be a
    // writable string; the resulting name is then copied into config_.
    config_ = mkdtemp(pattern.data());
  }
  // remove_all deletes the whole tree, including the settings file and the dumped frame that tests
  // write into it.
  ~WeatherProgram() override { std::filesystem::remove_all(config_); }

  // Writes the settings as a REGEDIT4 file with time and weather shown and news hidden; code and
  // unit go into quoted strings unescaped, so they must not contain a quote or a line break.
  void WriteSettings(const std::string& code, const std::string& unit) {
    // The folder must exist first, since the ofstream below cannot create it and would write
    // nothing.
    std::filesystem::create_directories(config_ / "lagoonia");
    std::ofstream(config_ / "lagoonia" / "registry.reg")
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
        << "\"Brightness\"=dword:00000100\n\"SoundVolume\"=dword:000000c8\n\"TDegree\"=\"" << unit << "\"\n"
        << "\"WeatherCode\"=\"" << code << "\"\n\"RSS_Url\"=\"http://news.example/rss\"\n"
        << "\"ShowTime\"=dword:00000001\n\"ShowWeather\"=dword:00000001\n\"ShowNews\"=dword:00000000\n"
        << "\"ShowBlack\"=dword:00000001\n\"UseProxy\"=dword:00000000\n\"Proxy\"=\"\"\n\"Port\"=\"\"\n";
  }

  std::filesystem::path config_;
  test_support::XSession x_;
};

TEST_F(WeatherProgram, TheGatewayAsksTheForecastServiceForThePlacesCoordinates) {
  weather_test::ForecastStandIn standIn;
  // The forecast served here supplies the 41.6 and 27.5 to 38.4 values expected in the frame
  // below.
  standIn.Answer(weather_test::kWashington);
  // The unit "f" is what should make the request carry temperature_unit=fahrenheit.
  WriteSettings("20001", "f");
  const std::string shot = (config_ / "frame.png").string();
  test_support::ProgramProcess program(
      LAGOONIA_EXE, {"/s", "--seconds", "4", "--dump-frame", shot, "--forecast-api", standIn.Base()},
      {"XDG_CONFIG_HOME=" + config_.string(), engine_test::SoundDeviceEnvironment()});
  EXPECT_EQ(program.WaitExit(90s), 0) << program.ErrorOutput();

  // The expected coordinates come from the same resource tables the program uses, so the check
  // follows the table rather than a fixed number.
  const weather::PlaceTable places(platform::FindResource("LocationPlaces"), platform::FindResource("LocationCoords"));
  const auto place = places.Find("20001");
  ASSERT_TRUE(place.has_value());
  char latitude[32];
  // Four decimals, so a latitude of 12.5 gives "latitude=12.5000"; the request must use this same
  // form for the find below to match.
  std::snprintf(latitude, sizeof latitude, "latitude=%.4f", place->latitude);
  const auto requests = standIn.Requests();
  ASSERT_FALSE(requests.empty()) << "the gateway never asked";
  // rfind starting at position 0 can only match at the start, so this checks that the target
  // begins with the forecast path.
  EXPECT_EQ(requests[0].target.rfind("/v1/forecast?", 0), 0u) << requests[0].target;
  EXPECT_NE(requests[0].target.find(latitude), std::string::npos) << requests[0].target;
  EXPECT_NE(requests[0].target.find("temperature_unit=fahrenheit"), std::string::npos) << requests[0].target;

  // On the black panel, the weather gadget beside the clock at x 571: now 41.6 and tomorrow
  // 27.5 to 38.4 degrees, rounded.
  test_support::Picture frame;
  std::string error;
  ASSERT_TRUE(test_support::ReadDumpedFrame(shot, frame, error)) << error;
  ASSERT_EQ(frame.width, 1024);
  ASSERT_EQ(frame.height, 768);
  using test_support::Region;
  constexpr int kWeather = 571;
  constexpr int kRow = 698;
  test_support::GadgetText expected;
  // Expected text is drawn at the same offsets, size and colour, so each rectangle can be compared
  // with the frame pixel for pixel.
  expected.Draw(kWeather + 153, kRow + 29, "42\xB0", 20, 0xFFFFFF);
  expected.Draw(kWeather + 265, kRow + 29, "28...38\xB0", 20, 0xFFFFFF);
  for (const RECT& text : {RECT{kWeather + 153, kRow + 29, kWeather + 204, kRow + 49},
                           RECT{kWeather + 265, kRow + 29, kWeather + 332, kRow + 49}}) {
    // More than 40 lit pixels proves the rectangle really holds text; otherwise two empty regions
    // would compare equal and pass.
    ASSERT_GT(test_support::Lit(Region(expected.Shown(), text)), 40);
    EXPECT_EQ(Region(frame, text), Region(expected.Shown(), text)) << "text at " << text.left;
  }
  // The forecasts come from Open-Meteo, and the gadget credits it.
  const RECT credit{5, 40, 92, 66};
  // The credit rectangle is relative to the gadget: it is shifted by kWeather and kRow in the
  // frame but used unshifted on the resource picture.
  const auto shownCredit =
      Region(frame, RECT{kWeather + credit.left, kRow + credit.top, kWeather + credit.right, kRow + credit.bottom});
  EXPECT_EQ(shownCredit, Region(test_support::Resource("VGW1OpenMeteo"), credit));
  // This rectangle must differ between the two pictures, or the equality above would not show
  // which one was drawn.
  EXPECT_NE(shownCredit, Region(test_support::Resource("VGW1"), credit));
}

}  // namespace
