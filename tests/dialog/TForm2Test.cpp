// The dialog in this process, over the real settings file in a temporary XDG_CONFIG_HOME:
// load, first-run defaults, a key lacking values, save, a save that fails, cancel, layout.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>

#include <fstream>
#include <functional>
#include <optional>

#include "support/SettingsFile.h"
#include "support/FileReplaceCounter.h"
#include "support/FileSizeLimit.h"
#include "support/StderrPipe.h"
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
  }

  // Reports go into reports_. notices is passed to the form and may be shared by several forms.
  std::unique_ptr<TForm2> Make(settings::SettingsNotices* notices = nullptr) {
    return std::make_unique<TForm2>([this](const std::string& message) { reports_.push_back(message); }, notices);
  }

  // OK as a click on it runs it: a failure is reported, not thrown.
  static void ClickOk(TForm2& form) { form.BTOK().OnClick(form.BTOK()); }

  // What the controls and working values show, in the settings' own terms.
  static StoredValues Shown(TForm2& form) {
    auto& page = form.Configuration();
    auto& proxy = form.ProxyPage();
    return {{"Brightness", page.FD_BRIGHT->Value()},
            {"SoundVolume", page.FD_SOUND->Value()},
            {"TDegree", form.Values().TDegree},
            {"WeatherCode", form.Values().WeatherCode},
            {"RSS_Url", form.Values().RSS_Url},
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
  // Constructing the form loads the settings. With no file present, the load writes the defaults
  // and shows them, and the box is checked because ShowBlack is 0.
  EXPECT_EQ(file_.Load(), Defaults());
  EXPECT_EQ(Shown(*form), Defaults());
  EXPECT_TRUE(form->Configuration().CheckBox1transp->value());
  EXPECT_EQ(form->Values().BrandName, "Velmora Software");
  EXPECT_EQ(form->Values().SSName, "Lagoonia Screensaver");
  EXPECT_TRUE(form->Values().RssDirectoryNotFetched);
  EXPECT_TRUE(reports_.empty());
  EXPECT_FALSE(form->Visible()) << "the load shows nothing";
}

TEST_F(Form2Test, AHiddenDialogLoadsWithoutADisplay) {
  // The run mode makes the dialog only for its load and never shows it.
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  // DISPLAY is removed only while the form is built, then restored so later tests reach the X
  // server. If it was unset before, it stays unset.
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
  // Byte equality shows that OK rewrote the same file rather than only equal values.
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
  // The port and the proxy host are saved as typed: the letters are not rejected and the spaces
  // are not trimmed.
  form->ProxyPage().Edit1ProxyServer->value("  spaced host ");
  form->Values().WeatherCode = "20002";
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
      // Runs the window's callback, as the close box does.
      form->Window().do_callback();
    } else {
      form->BTCancelClick();
    }
    EXPECT_FALSE(form->Visible()) << closeBox;
    EXPECT_EQ(file_.Bytes(), before) << closeBox;
  }
}

// A user's key: every value unlike its default.
StoredValues Custom() {
  return {{"Brightness", 10},
          {"SoundVolume", 20},
          {"TDegree", std::string("c")},
          {"WeatherCode", std::string("BRXX0953")},
          {"RSS_Url", std::string("http://feeds.example/x?a=1&b=2")},
          {"ShowTime", 1},
          {"ShowWeather", 1},
          {"ShowNews", 1},
          {"ShowBlack", 1},
          {"UseProxy", 1},
          {"Proxy", std::string("proxy.example")},
          {"Port", std::string("8080")}};
}

// A key lacking a value (an interrupted first run, a hand edit) loads without a report: the
// value takes its default, the key is completed, and OK writes back every stored value as it
// was.
TEST_F(Form2Test, AKeyLackingAValueLoadsCompletedAndOkKeepsEveryStoredValue) {
  for (const char* missing : {"Brightness", "SoundVolume", "ShowBlack", "ShowTime", "UseProxy", "RSS_Url", "Port"}) {
    SCOPED_TRACE(missing);
    // Clears the previous round's file, so the key holds exactly values without the one missing
    // name.
    file_.Remove();
    StoredValues values = Custom();
    values.erase(missing);
    file_.Store(values);
    reports_.clear();
    auto form = Make();
    EXPECT_EQ(reports_, std::vector<std::string>{});
    StoredValues completed = Custom();
    // Only the missing name takes its default. Every other value keeps its custom setting, both in
    // the file and on screen.
    completed[missing] = Defaults().at(missing);
    EXPECT_EQ(file_.Load(), completed);
    EXPECT_EQ(Shown(*form), completed);

    form->BTOKClick();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(file_.Load(), completed);
  }
}

TEST_F(Form2Test, OkSavesEveryValueInOneWriteInItsOrder) {
  auto form = Make();
  // The first-run write made by Make is removed first, so the counter sees only OK's write.
  std::filesystem::remove(file_.Path());
  test_support::FileReplaceCounter writes(file_.Path());
  form->BTOKClick();
  EXPECT_EQ(writes.Count(), 1);
  // The program's save order, not the alphabetical order of StoredValues that Store uses. The
  // dwords are the defaults in hexadecimal: 256 is 00000100 and 200 is 000000c8.
  EXPECT_EQ(file_.Bytes(),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Velmora Software\\Lagoonia Screensaver]\n"
            "\"Brightness\"=dword:00000100\n\"SoundVolume\"=dword:000000c8\n\"ShowTime\"=dword:00000000\n"
            "\"ShowWeather\"=dword:00000000\n\"ShowNews\"=dword:00000000\n\"ShowBlack\"=dword:00000000\n"
            "\"WeatherCode\"=\"20001\"\n\"TDegree\"=\"f\"\n"
            "\"RSS_Url\"=\"http://news.google.com/news?ned=us&topic=w&output=rss\"\n"
            "\"UseProxy\"=dword:00000000\n\"Proxy\"=\"\"\n\"Port\"=\"\"\n\n");
}

// A save that cannot be written is reported with the file and the reason; the dialog stays
// open with the user's edit, nothing is written, and OK succeeds once the cause is gone. Each
// cause stops root too. Where the load could not read the file, OK writes only what the user
// changed, never the defaults it showed over what the file holds.
TEST_F(Form2Test, ASaveThatFailsIsReportedAndTheDialogStaysWithItsEdits) {
  // Kept as an optional, so the size limit starts inside a case's block and ends in its unblock.
  std::optional<test_support::FileSizeLimit> fullDisk;
  StoredValues withoutShowTime = Custom();
  withoutShowTime.erase("ShowTime");
  const struct {
    const char* what;
    std::function<void()> block;
    std::string reason;
    std::function<void()> unblock;
    StoredValues saved;  // after the user's edit (Brightness 3) and the second OK
  } cases[] = {
      {"a file in place of the settings folder",
       [&] { std::ofstream(file_.Path().parent_path()) << "in the way"; },
       "cannot make the folder '" + file_.Path().parent_path().string() + "': Not a directory",
       [&] { std::filesystem::remove(file_.Path().parent_path()); }, Defaults()},
      {"a folder in place of the settings file", [&] { std::filesystem::create_directories(file_.Path()); },
       "cannot read it: Is a directory",
       [&] {
         file_.Remove();
         file_.Store(Custom());
       },
       Custom()},
      {"a full disk, the key lacking ShowTime",
       [&] {
         // The load completes ShowTime in memory but cannot write. The second OK then writes the
         // key with ShowTime 0.
         file_.Store(withoutShowTime);
         fullDisk.emplace();
       },
       "cannot write the new file: File too large", [&] { fullDisk.reset(); },
       [&] {
         StoredValues completed = Custom();
         completed["ShowTime"] = 0;
         return completed;
       }()},
  };
  // What stands at the settings file's place.
  const auto state = [&] {
    if (std::filesystem::is_directory(file_.Path())) return std::string("(a folder)");
    return file_.Exists() ? file_.Bytes() : std::string("(nothing)");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no settings folder.
    std::filesystem::remove_all(file_.Home() / "lagoonia");
    reports_.clear();
    c.block();
    auto form = Make();
    // Recorded after the load, so the failed save must leave whatever the load left.
    const std::string before = state();
    form->Show();
    form->Configuration().FD_BRIGHT->SetValue(3);
    ClickOk(*form);
    EXPECT_EQ(reports_, std::vector<std::string>{"The settings could not be saved to '" + file_.Path().string() +
                                                 "': " + c.reason + "."});
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Configuration().FD_BRIGHT->Value(), 3);
    EXPECT_EQ(state(), before);

    c.unblock();
    ClickOk(*form);
    EXPECT_FALSE(form->Visible());
    // The expected key is this case's saved values with the user's Brightness edit of 3.
    StoredValues saved = c.saved;
    saved["Brightness"] = 3;
    EXPECT_EQ(file_.Load(), saved);
  }
}

// In the run mode the hidden dialog shares the engine's notices: what the engine's load said
// is not said again (a full disk keeps the file incomplete for every load).
TEST_F(Form2Test, ADialogSharingARunsNoticesSaysNothingTwice) {
  StoredValues values = Custom();
  values.erase("Port");
  file_.Store(values);
  test_support::StderrPipe said;
  {
    // The size limit is in force for both loads and is lifted before the pipe is read.
    test_support::FileSizeLimit fullDisk;
    settings::SettingsNotices run;
    Make(&run);
    Make(&run);
  }
  const std::string text = said.Text();
  const std::string line = "lagoonia: settings: " + file_.Path().string() + ": missing or invalid Port: ";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  // The first and last positions are equal only when the line appears exactly once.
  EXPECT_EQ(text.find(line), text.rfind(line)) << text;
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
  // The Configuration page is the one shown first.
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
  // The runs of spaces push each sentence onto its own line when the text wraps, as NoTextIsCutOff
  // checks.
  EXPECT_EQ(page.StaticText2->Caption(),
            "NOTES:  While screensaver is running, you can press:" + std::string(33, ' ') +
                "- F2 - for obtaining the detailed information of news" + std::string(24, ' ') +
                "- F3 - for obtaining the detailed information of weather");
}

TEST_F(Form2Test, NoTextIsCutOff) {
  auto form = Make();
  form->Show();
  // Draws the shown window, so the line breaks and measurements below are those on screen.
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
    // A label's text may be up to 3 pixels taller than its box.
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
    // The box's height stands for the check square, with 4 more pixels before the text.
    EXPECT_LE(w + box->h() + 4, box->w()) << box->label() << ": the check square and the text";
  }
  // Closes the shown dialog before the form is destroyed.
  form->Close();
}

}  // namespace
