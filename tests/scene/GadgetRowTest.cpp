// The gadget row: which gadgets are placed where for each combination of settings, the panel's
// key, the drawing order, the weather gadget's credit for the feed it reads, and the worker
// created whatever the settings.
#include <gtest/gtest.h>

#include <map>

#include "SceneFixture.h"
#include "platform/ImageDecode.h"
#include "platform/fake/CallRecorder.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "support/DecodedAsset.h"

namespace scene_test {
namespace {

struct RowCase {
  const char* name;
  int time, weather, news, black;
  int weatherX, newsX;  // -1: not placed
  bool builtInWeather;  // the built-in gateway rather than a feed host of the command line
};

class GadgetRow : public ::testing::TestWithParam<RowCase> {
 protected:
  GadgetRow() : application({&windows, &display, &timers, nullptr}) {
    const RowCase& row = GetParam();
    const std::string brand(settings::kBrandName);
    const std::string product(settings::kSSName);
    settings::SettingsValues defaults;
    settings::LoadSettings(brand, product, defaults);  // the first-run key
    settings::WriteRKey(brand, product, "ShowTime", row.time);
    settings::WriteRKey(brand, product, "ShowWeather", row.weather);
    settings::WriteRKey(brand, product, "ShowNews", row.news);
    settings::WriteRKey(brand, product, "ShowBlack", row.black);
    // No network here: the worker's first refresh fails at once.
    settings::WriteAKey(brand, product, "RSS_Url", "http://127.0.0.1:1/rss");
    display.AttachRecorder(&recorder);
    SceneOptions options;
    if (row.builtInWeather) {
      options.forecastApi = "http://127.0.0.1:1";
    } else {
      options.weatherHost = "http://127.0.0.1:1";
    }
    form = application.CreateForm<TForm1>(options);
  }
  ~GadgetRow() override { display.AttachRecorder(nullptr); }

  // How a sprite's picture shows in the recorded calls: "back.BltFast(x,y,surfaceN,", its
  // place and its own surface, read from the blit that drawing it alone makes.
  std::string BlitOf(TVIM& sprite) {
    recorder.Clear();
    sprite.DrawImage();
    const auto calls = recorder.CallsStartingWith("back.BltFast(");
    EXPECT_EQ(calls.size(), 1u) << sprite.Name;
    if (calls.empty()) return sprite.Name + " is not drawn";
    std::size_t end = 0;
    for (int comma = 0; comma < 3 && end != std::string::npos; ++comma) end = calls[0].find(',', end + 1);
    return calls[0].substr(0, end + 1);
  }

  bool silent = engine_test::UseSilentSound();
  engine_test::TempSettingsFolder settingsFolder;
  platform::HeadlessWindowSystem windows;
  platform::SoftwareDisplayDriver display;
  platform::ManualTimerService timers;
  platform::CallRecorder recorder;
  Application application;
  TForm1* form = nullptr;
};

TEST_P(GadgetRow, PlacesTheGadgetsThatAreOnSideBySideFromTheRight) {
  const RowCase& row = GetParam();
  EXPECT_NE(form->VIM2GadgetPanel->Surface(), nullptr);
  EXPECT_EQ(form->VIM2GadgetPanel->GetShowY(), 698);
  EXPECT_EQ(form->VIM2GadgetPanel->Transparency, row.black == 0);
  EXPECT_EQ(form->VGC1->Surface() != nullptr, row.time != 0);
  if (row.time != 0) {
    EXPECT_EQ(form->VGC1->GetShowX(), 907);
  }
  EXPECT_EQ(form->VGW1->Surface() != nullptr, row.weatherX >= 0);
  EXPECT_EQ(form->VMV3Weather->FrameCount() > 0, row.weatherX >= 0);
  if (row.weatherX >= 0) {
    EXPECT_EQ(form->VGW1->GetShowX(), row.weatherX);
  }
  EXPECT_EQ(form->VGR1->Surface() != nullptr, row.newsX >= 0);
  if (row.newsX >= 0) {
    EXPECT_EQ(form->VGR1->GetShowX(), row.newsX);
  }
  ASSERT_NE(form->Worker, nullptr);  // created whatever the settings

  // Drawn after the flyers and the crossing figure, panel first, before the logo. The panel and
  // the ticker can stand at the same place: each picture is known by its own surface.
  std::map<std::string, std::string> pictures;  // blit -> name
  const auto know = [&](TVIM& sprite, const char* name) { pictures[BlitOf(sprite)] = name; };
  know(*form->VIM2GadgetPanel, "panel");
  if (row.time != 0) know(*form->VGC1, "clock");
  if (row.weather != 0) know(*form->VGW1, "weather");
  if (row.news != 0) know(*form->VGR1, "news");
  know(*form->VIM2logo, "logo");
  form->Vss1->BigTick = true;
  recorder.Clear();
  timers.Tick();
  std::vector<std::string> order;
  for (const std::string& call : recorder.CallsStartingWith("back.BltFast")) {
    for (const auto& [blit, name] : pictures) {
      if (call.rfind(blit, 0) == 0) order.push_back(name);
    }
  }
  std::vector<std::string> expected;
  if (row.time + row.weather + row.news > 0) expected.push_back("panel");
  if (row.time != 0) expected.push_back("clock");
  if (row.weather != 0) expected.push_back("weather");
  if (row.news != 0) expected.push_back("news");
  expected.push_back("logo");
  EXPECT_EQ(order, expected);
}

TEST_P(GadgetRow, TheWeatherGadgetCreditsTheSourceOfItsData) {
  const RowCase& row = GetParam();
  const char* credit = row.builtInWeather ? "VGW1OpenMeteo" : "VGW1";
  const platform::DecodedImage expected = test_support::DecodedAsset(credit);
  platform::DecodedImage scratch;
  const platform::DecodedImage& shown = form->VGW1->Picture.Pixels(scratch);
  EXPECT_EQ(shown.width, 336);
  EXPECT_EQ(shown.height, 69);
  EXPECT_TRUE(shown.pixels == expected.pixels) << "the weather gadget shows another picture than " << credit;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GadgetRow,
    ::testing::Values(RowCase{"AllOff", 0, 0, 0, 0, -1, -1, false}, RowCase{"AllOn", 1, 1, 1, 0, 571, 0, false},
                      RowCase{"AllOnBuiltInWeather", 1, 1, 1, 0, 571, 0, true},
                      RowCase{"WeatherAndNews", 0, 1, 1, 1, 688, 117, false},
                      RowCase{"TimeAndNews", 1, 0, 1, 0, -1, 336, false}, RowCase{"OnlyNews", 0, 0, 1, 0, -1, 453, false},
                      RowCase{"OnlyTimeOnBlack", 1, 0, 0, 1, -1, -1, false},
                      RowCase{"OnlyWeather", 0, 1, 0, 0, 688, -1, false},
                      RowCase{"OnlyWeatherBuiltIn", 0, 1, 0, 0, 688, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_test
