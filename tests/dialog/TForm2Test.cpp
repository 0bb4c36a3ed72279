// The dialog in this process, over the real settings file in a temporary XDG_CONFIG_HOME:
// load, first-run defaults, save, cancel, the load that stops on a registry error, layout.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>

#include "SettingsFile.h"
#include "dialog/ConfigurationTab.h"
#include "dialog/ProxyTab.h"
#include "dialog/TForm2.h"
#include "support/PrivateXServer.h"
#include "dialog/TStaticText.h"
#include "widgets/TVHFADER.h"
#include "widgets/TVelbutton.h"

namespace {

using dialog_test::Defaults;
using dialog_test::SettingsFile;
using dialog_test::StoredValues;

class Form2Test : public ::testing::Test {
 protected:
  Form2Test() {
    test_support::ProcessXServer();
    setenv("XDG_CONFIG_HOME", file_.Home().c_str(), 1);
  }

  std::unique_ptr<TForm2> Make() {
    return std::make_unique<TForm2>([this](const std::string& message) { reports_.push_back(message); });
  }

  // What the controls and working values show, in the settings' own terms.
  static StoredValues Shown(TForm2& form) {
    auto& page = form.Configuration();
    auto& proxy = form.ProxyPage();
    return {{"Brightness", page.FD_BRIGHT->Value()},
            {"SoundVolume", page.FD_SOUND->Value()},
            {"TDegree", form.TDegree},
            {"WeatherCode", form.WeatherCode},
            {"RSS_Url", form.RSS_Url},
            {"ShowTime", page.CheckBox2time->value()},
            {"ShowWeather", page.CheckBox2weather->value()},
            {"ShowNews", page.CheckBox2news->value()},
            {"ShowBlack", page.CheckBox1transp->value() ? 0 : 1},
            {"UseProxy", page.CheckBox1Proxy->value()},
            {"Proxy", std::string(proxy.Edit1ProxyServer->value())},
            {"Port", std::string(proxy.Edit2Port->value())}};
  }

  SettingsFile file_;
  std::vector<std::string> reports_;
};

TEST_F(Form2Test, FirstRunWritesTheDefaultsAndShowsThem) {
  ASSERT_FALSE(file_.Exists());
  auto form = Make();
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_EQ(Shown(*form), Defaults());
  EXPECT_TRUE(form->Configuration().CheckBox1transp->value());
  EXPECT_EQ(form->BrandName, "Velmora Software");
  EXPECT_EQ(form->SSName, "Lagoonia Screensaver");
  EXPECT_TRUE(form->RssDirectoryNotFetched);
  EXPECT_TRUE(reports_.empty());
  EXPECT_FALSE(form->Visible()) << "the load shows nothing";
}

TEST_F(Form2Test, AHiddenDialogLoadsWithoutADisplay) {
  // The run mode makes the dialog only for its load and never shows it.
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  auto form = Make();
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_EQ(Shown(*form), Defaults());
  EXPECT_FALSE(form->Visible());
}

TEST_F(Form2Test, OkRightAfterTheFirstRunWritesBackExactlyTheDefaults) {
  auto form = Make();
  const std::string before = file_.Bytes();
  form->BTOKClick();
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_EQ(file_.Bytes(), before);
}

TEST_F(Form2Test, LoadsStoredValuesAndSavesWhatTheControlsHold) {
  const StoredValues stored{{"Brightness", 17},     {"SoundVolume", 256},  {"TDegree", std::string("c")},
                            {"WeatherCode", std::string("BRXX0953")},     {"RSS_Url", std::string("http://feeds.example/x?a=1&b=2")},
                            {"ShowTime", 1},        {"ShowWeather", 0},    {"ShowNews", 1},
                            {"ShowBlack", 1},       {"UseProxy", 1},       {"Proxy", std::string("proxy.example")},
                            {"Port", std::string("3128")}};
  file_.Store(stored);
  auto form = Make();
  EXPECT_EQ(Shown(*form), stored);
  EXPECT_FALSE(form->Configuration().CheckBox1transp->value());
  EXPECT_EQ(file_.Load(), stored) << "a load writes nothing";

  auto& page = form->Configuration();
  page.FD_BRIGHT->SetValue(0);
  page.CheckBox1transp->value(1);
  page.CheckBox2time->value(0);
  page.CheckBox2weather->value(1);
  form->ProxyPage().Edit2Port->value("abc");
  form->ProxyPage().Edit1ProxyServer->value("  spaced host ");
  form->WeatherCode = "20002";
  form->BTOKClick();
  StoredValues saved = stored;
  saved["Brightness"] = 0;
  saved["ShowBlack"] = 0;
  saved["ShowTime"] = 0;
  saved["ShowWeather"] = 1;
  saved["Port"] = std::string("abc");
  saved["Proxy"] = std::string("  spaced host ");
  saved["WeatherCode"] = std::string("20002");
  EXPECT_EQ(file_.Load(), saved);
}

TEST_F(Form2Test, TransparencyBoxIsTheInverseOfShowBlack) {
  const struct {
    int stored;
    bool checked;
  } cases[] = {{0, true}, {1, false}, {2, true}};  // checked unless ShowBlack is 1
  for (const auto& c : cases) {
    StoredValues values = Defaults();
    values["ShowBlack"] = c.stored;
    file_.Store(values);
    auto form = Make();
    EXPECT_EQ(form->Configuration().CheckBox1transp->value() != 0, c.checked) << c.stored;
  }
}

TEST_F(Form2Test, CancelAndTheCloseBoxWriteNothing) {
  file_.Store(Defaults());
  const std::string before = file_.Bytes();
  for (const bool closeBox : {false, true}) {
    auto form = Make();
    form->Show();
    auto& page = form->Configuration();
    page.FD_BRIGHT->SetValue(3);
    page.CheckBox2news->value(1);
    form->ProxyPage().Edit2Port->value("1");
    if (closeBox) {
      form->Window().do_callback();
    } else {
      form->BTCancelClick();
    }
    EXPECT_FALSE(form->Visible()) << closeBox;
    EXPECT_EQ(file_.Bytes(), before) << closeBox;
  }
}

TEST_F(Form2Test, ALoadStoppedByAMissingIntegerIsReportedAndOkStillWritesEveryValue) {
  // Each case removes one integer value from a complete key: the load stops there, what was
  // set stays set, the rest keeps its design-time state.
  const struct {
    const char* missing;
    int brightness;
    int sound;
    bool transp;
    std::string weatherCode;
    std::string port;
  } cases[] = {
      {"Brightness", 256, 256, false, "", ""},
      {"SoundVolume", 256, 256, false, "", ""},
      {"ShowBlack", 10, 20, false, "", ""},
      {"UseProxy", 10, 20, true, "BRXX0953", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    std::filesystem::remove(file_.Path());
    StoredValues values = Defaults();
    values["Brightness"] = 10;
    values["SoundVolume"] = 20;
    values["WeatherCode"] = std::string("BRXX0953");
    values["Port"] = std::string("8080");
    values.erase(c.missing);
    file_.Store(values);
    reports_.clear();
    auto form = Make();
    ASSERT_EQ(reports_, std::vector<std::string>{"Failed to get data for '" + std::string(c.missing) + "'."});
    EXPECT_EQ(file_.Load(), values) << "no defaults are written into an existing key";
    auto& page = form->Configuration();
    EXPECT_EQ(page.FD_BRIGHT->Value(), c.brightness);
    EXPECT_EQ(page.FD_SOUND->Value(), c.sound);
    EXPECT_EQ(page.CheckBox1transp->value() != 0, c.transp);
    EXPECT_EQ(form->WeatherCode, c.weatherCode);
    EXPECT_EQ(std::string(form->ProxyPage().Edit2Port->value()), c.port);

    form->BTOKClick();
    const StoredValues saved = file_.Load();
    EXPECT_EQ(saved.size(), 12u);
    EXPECT_EQ(saved.at("Brightness"), dialog_test::StoredValue(c.brightness));
    EXPECT_EQ(saved.at("ShowBlack"), dialog_test::StoredValue(c.transp ? 0 : 1));
    EXPECT_EQ(saved.at("WeatherCode"), dialog_test::StoredValue(c.weatherCode));
  }
}

TEST_F(Form2Test, ControlsAtTheirPlacesWithTheirTexts) {
  auto form = Make();
  EXPECT_STREQ(form->Window().label(), "Screensaver Configuration");
  EXPECT_EQ(form->Window().w(), 539);
  EXPECT_EQ(form->Window().h(), 576);
  EXPECT_EQ(form->Window().color(), fl_rgb_color(107, 112, 133));
  auto& tabs = form->PageControl1();
  ASSERT_EQ(tabs.children(), 4);
  const char* titles[] = {"Configuration", "Weather", "RSS News", "Proxy"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(tabs.child(i)->label(), titles[i]);
  EXPECT_EQ(tabs.value(), tabs.child(0));
  EXPECT_EQ(form->BTCancel().x(), 20);
  EXPECT_EQ(form->BTCancel().y(), 539);
  EXPECT_EQ(form->BTOK().x(), 442);
  EXPECT_EQ(form->BTOK().w(), 76);
  EXPECT_EQ(form->BTOK().h(), 26);
  auto& page = form->Configuration();
  EXPECT_EQ(page.FD_BRIGHT->w(), 199);
  EXPECT_EQ(page.FD_BRIGHT->h(), 24);
  EXPECT_EQ(page.FD_SOUND->x() - page.FD_BRIGHT->x(), 1);
  EXPECT_EQ(page.FD_SOUND->y() - page.FD_BRIGHT->y(), 48);
  EXPECT_EQ(page.CheckBox2time->x() - page.GroupBox1->x(), 86);
  EXPECT_EQ(page.CheckBox2time->y() - page.GroupBox1->y(), 49);
  EXPECT_EQ(page.StaticText2->Caption(),
            "NOTES:  While screensaver is running, you can press:" + std::string(33, ' ') +
                "- F2 - for obtaining the detailed information of news" + std::string(24, ' ') +
                "- F3 - for obtaining the detailed information of weather");
}

TEST_F(Form2Test, NoTextIsCutOff) {
  auto form = Make();
  form->Show();
  Fl::flush();
  auto& page = form->Configuration();
  // The notes: three lines, each a sentence of its own, inside the 44-pixel box.
  const std::vector<std::string> lines = page.StaticText2->Lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"NOTES:  While screensaver is running, you can press:",
                                             "- F2 - for obtaining the detailed information of news",
                                             "- F3 - for obtaining the detailed information of weather"}));
  EXPECT_LE(page.StaticText2->TextHeight(), page.StaticText2->h());
  // Every label's and check box's text fits in its box.
  std::vector<Fl_Widget*> labelled{page.Label1, page.Label2,  page.Label3, page.Label4,
                                   &form->Label6(), form->ProxyPage().Label22, form->ProxyPage().Label23,
                                   form->ProxyPage().Label24};
  for (Fl_Widget* widget : labelled) {
    int w = 0;
    int h = 0;
    widget->measure_label(w, h);
    EXPECT_LE(w, widget->w()) << widget->label();
    EXPECT_LE(h, widget->h() + 3) << widget->label();
  }
  // Labels in front of a control end before it.
  const std::pair<Fl_Widget*, Fl_Widget*> neighbours[] = {
      {page.Label1, page.FD_BRIGHT},
      {page.Label2, page.FD_SOUND},
      {form->ProxyPage().Label23, form->ProxyPage().Edit1ProxyServer},
      {form->ProxyPage().Label24, form->ProxyPage().Edit2Port}};
  for (const auto& [label, control] : neighbours) {
    int w = 0;
    int h = 0;
    label->measure_label(w, h);
    EXPECT_LE(label->x() + w, control->x()) << label->label();
  }
  for (Fl_Check_Button* box : {page.CheckBox1transp, page.CheckBox2time, page.CheckBox2weather,
                               page.CheckBox2news, page.CheckBox1Proxy}) {
    int w = 0;
    int h = 0;
    box->measure_label(w, h);
    EXPECT_LE(w + box->h() + 4, box->w()) << box->label() << ": the check square and the text";
  }
  form->Close();
}

}  // namespace
