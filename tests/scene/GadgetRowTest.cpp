// The gadget row: which gadgets are placed where for each combination of settings, the panel's
// key, the drawing order, and the worker created whatever the settings.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

namespace scene_test {
namespace {

struct RowCase {
  const char* name;
  int time, weather, news, black;
  int weatherX, newsX;  // -1: not placed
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
    options.weatherHost = "http://127.0.0.1:1";
    form = application.CreateForm<TForm1>(options);
  }
  ~GadgetRow() override { display.AttachRecorder(nullptr); }

  bool silent = UseSilentAudio();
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

  // Drawn after the flyers and the crossing figure, panel first, before the logo.
  form->Vss1->BigTick = true;
  recorder.Clear();
  timers.Tick();
  // Each picture is known by where it lands: "back.BltFast(x,y,...".
  const std::string panel = "back.BltFast(0,698,";
  const std::string clock = "back.BltFast(907,698,";
  const std::string weather = "back.BltFast(" + std::to_string(row.weatherX) + ",698,";
  const std::string news = "back.BltFast(" + std::to_string(std::max(row.newsX, 0)) + ",698,";
  const std::string logo = "back.BltFast(236,200,";
  std::vector<std::string> order;
  for (const std::string& call : recorder.CallsStartingWith("back.BltFast")) {
    for (const std::string* place : {&panel, &clock, &weather, &news, &logo}) {
      if (call.rfind(*place, 0) == 0) {
        order.push_back(*place);
        break;
      }
    }
  }
  std::vector<std::string> expected;
  if (row.time + row.weather + row.news > 0) expected.push_back(panel);
  if (row.time != 0) expected.push_back(clock);
  if (row.weather != 0) expected.push_back(weather);
  if (row.news != 0) expected.push_back(news);
  expected.push_back(logo);
  EXPECT_EQ(order, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GadgetRow,
    ::testing::Values(RowCase{"AllOff", 0, 0, 0, 0, -1, -1}, RowCase{"AllOn", 1, 1, 1, 0, 571, 0},
                      RowCase{"WeatherAndNews", 0, 1, 1, 1, 688, 117}, RowCase{"TimeAndNews", 1, 0, 1, 0, -1, 336},
                      RowCase{"OnlyNews", 0, 0, 1, 0, -1, 453}, RowCase{"OnlyTimeOnBlack", 1, 0, 0, 1, -1, -1},
                      RowCase{"OnlyWeather", 0, 1, 0, 0, 688, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scene_test
