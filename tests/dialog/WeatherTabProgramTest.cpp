// The Weather tab of the real program ("lagoonia /c") on the test's own X server, driven with
// real mouse clicks and keys (XTEST) over the real settings file in a temporary
// XDG_CONFIG_HOME. What a list shows is read from the screen and held against the same kind of
// list drawn in this process with the expected text.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/x.H>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "DialogLayout.h"
#include "SettingsFile.h"
#include "dialog/LocationTables.h"
#include "dialog/WeatherTab.h"
#include "platform/PngWriter.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/XSession.h"

namespace {

using namespace std::chrono_literals;
using dialog_test::Box;
using dialog_test::BoxOf;
using dialog_test::Defaults;
using dialog_test::SettingsFile;
using dialog_test::StoredValue;
using dialog_test::StoredValues;
using test_support::ProgramProcess;
using test_support::XSession;

constexpr const char* kCaption = "Screensaver Configuration";
constexpr int kWeatherTab = 1;
using Pixels = std::vector<std::uint32_t>;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The three lists' places and style, and the tab headers, from a hidden dialog of this process.
struct WeatherLayout {
  Box country;
  Box city;
  Box units;
  std::array<Box, 4> tabs;
  Box ok;
  Fl_Font font = 0;
  int size = 0;
  Fl_Color color = 0;
  Fl_Boxtype box = FL_NO_BOX;
  Fl_Boxtype downBox = FL_NO_BOX;
};

WeatherLayout ProbeWeather(const dialog_test::DialogLayout& dialog) {
  SettingsFile scratch;
  const std::string saved = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", scratch.Home().c_str(), 1);
  WeatherLayout layout;
  {
    TForm2 form([](const std::string&) {});
    const auto& tab = form.Weather();
    layout.country = BoxOf(*tab.ComboBox1Country);
    layout.city = BoxOf(*tab.ComboBox1City);
    layout.units = BoxOf(*tab.ComboBox1Units);
    layout.font = tab.ComboBox1Country->textfont();
    layout.size = tab.ComboBox1Country->textsize();
    layout.color = tab.ComboBox1Country->color();
    layout.box = tab.ComboBox1Country->box();
    layout.downBox = tab.ComboBox1Country->down_box();
  }
  if (saved.empty()) unsetenv("XDG_CONFIG_HOME"); else setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  layout.tabs = dialog.tabs;
  layout.ok = dialog.ok;
  return layout;
}

// The inside of a list (its frame and focus mark left out): the selected text and the arrow.
Pixels Inside(const Pixels& window, const Box& list) {
  Pixels inside;
  for (int y = list.y + 4; y < list.y + list.h - 4; ++y) {
    for (int x = list.x + 4; x < list.x + list.w - 4; ++x) inside.push_back(window[static_cast<std::size_t>(y) * 539 + x]);
  }
  return inside;
}

class WeatherTabProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::ProcessXServer();
    layout_ = ProbeWeather(dialog_test::DialogLayout::Probe());
  }

  // A list like the dialog's, drawn in a window of this process with `text` selected (none for
  // nullptr), with the keyboard focus (which marks the text) or without; the same frame as the
  // dialog's list, so `Inside` reads the same part. Made before the dialog opens: the dialog's
  // window, which may rise at any time, would cover part of this one.
  Pixels Expected(const Box& like, const char* text, bool focused = false) {
    Fl_Double_Window window(0, 0, 539, like.y + like.h + 4);
    window.color(fl_rgb_color(236, 237, 241));
    Fl_Choice list(like.x, like.y, like.w, like.h);
    window.end();
    list.box(layout_.box);
    list.down_box(layout_.downBox);
    list.color(layout_.color);
    list.textfont(layout_.font);
    list.textsize(layout_.size);
    Fl_Menu_Item items[2]{};
    items[0].text = text;
    if (text != nullptr) list.menu(items);
    list.value(text != nullptr ? 0 : -1);
    window.border(0);
    window.show();
    if (focused) Fl::focus(&list);
    list.redraw();
    Pixels inside;
    WaitUntil([&] {
      Fl::wait(0.02);
      Fl::flush();
      XSync(fl_display, False);
      const Pixels pixels = x_.Pixels(fl_xid(&window), 539, window.h());
      if (pixels.empty()) return false;
      Pixels now = Inside(pixels, like);
      const bool settled = now == inside;
      inside = std::move(now);
      return settled;
    }, 5s);
    window.hide();
    Fl::focus(nullptr);
    Fl::flush();
    return inside;
  }

  void Start(const std::string& code, const std::string& unit) {
    StoredValues values = Defaults();
    values["WeatherCode"] = code;
    values["TDegree"] = unit;
    file_.Store(values);
    program_ = std::make_unique<ProgramProcess>(LAGOONIA_EXE, std::vector<std::string>{"/c"},
                                                std::vector<std::string>{"XDG_CONFIG_HOME=" + file_.Home().string()});
    ASSERT_TRUE(WaitUntil([&] {
      for (Window window : x_.AllWindows()) {
        XWindowAttributes attributes{};
        if (x_.NameOf(window) == kCaption && XGetWindowAttributes(x_.Raw(), window, &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.width == 539 && attributes.height == 576) {
          window_ = window;
          return true;
        }
      }
      return false;
    })) << program_->ErrorOutput();
    origin_ = x_.Origin(window_);
  }

  Pixels Screen() { return x_.Pixels(window_, 539, 576); }

  void ClickAt(const Box& box) {
    x_.Click(origin_.first + box.CentreX(), origin_.second + box.CentreY());
  }
  void ShowTab(int index) { ClickAt(layout_.tabs[static_cast<std::size_t>(index)]); }

  // A list's look with `text` selected, with and without the keyboard focus: which control
  // holds the focus after a pick is the toolkit's business.
  struct Look {
    Pixels plain;
    Pixels focused;
  };
  Look LookOf(const Box& list, const char* text) { return {Expected(list, text), Expected(list, text, true)}; }

  // True once the list shows `look`.
  bool Shows(const Box& list, const Look& look) {
    return WaitUntil([&] {
      const Pixels inside = Inside(Screen(), list);
      return inside == look.plain || inside == look.focused;
    }, 10s);
  }

  // Opens the list with a click and moves through its entries with the arrow keys, `steps`
  // down (up when negative) from the entry it opens at, then takes that entry with Return.
  void PickWithKeys(const Box& list, int steps) {
    ClickAt(list);
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < std::abs(steps); ++i) x_.PressKey(window_, steps > 0 ? XK_Down : XK_Up);
    x_.PressKey(window_, XK_Return);
    XSession::Pause();
  }

  void PressOkAndWaitForTheEnd() {
    ClickAt(layout_.ok);
    EXPECT_EQ(program_->WaitExit(60s), 0) << program_->ErrorOutput();
  }

  void Screenshot(const std::string& name) {
    std::string error;
    platform::WritePng((std::filesystem::temp_directory_path() / name).string(), Screen(), 539, 576, error);
  }

  static WeatherLayout layout_;
  SettingsFile file_;
  XSession x_;
  std::unique_ptr<ProgramProcess> program_;
  Window window_ = 0;
  std::pair<int, int> origin_;
};

WeatherLayout WeatherTabProgram::layout_;

TEST_F(WeatherTabProgram, TheTabShowsTheStoredPlaceAndUnitAndOkKeepsThem) {
  const struct {
    const char* code;
    const char* unit;
    const char* country;
    const char* place;
    const char* units;
  } cases[] = {
      {"20001", "f", "USA", "Washington, DC", "Fahrenheit degrees"},
      {"02301", "f", "USA", "Brockton, MA", "Fahrenheit degrees"},
      {"BRXX0953", "c", "Brazil", "Ananas", "Celsius degrees"},
      {"20001", "C", "USA", "Washington, DC", "Fahrenheit degrees"},
      {"QQXX0001", "f", nullptr, nullptr, "Fahrenheit degrees"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.code << "\" \"" << c.unit << '"');
    const Look country = LookOf(layout_.country, c.country);
    const Look city = LookOf(layout_.city, c.place);
    const Look units = LookOf(layout_.units, c.units);
    Start(c.code, c.unit);
    ShowTab(kWeatherTab);
    EXPECT_TRUE(Shows(layout_.country, country));
    EXPECT_TRUE(Shows(layout_.city, city));
    EXPECT_TRUE(Shows(layout_.units, units));
    Screenshot(std::string("lagoonia-weather-") + c.code + "-" + c.unit + ".png");
    PressOkAndWaitForTheEnd();
    EXPECT_EQ(file_.Load().at("WeatherCode"), StoredValue(std::string(c.code)));
    EXPECT_EQ(file_.Load().at("TDegree"), StoredValue(std::string(c.unit)));
  }
}

TEST_F(WeatherTabProgram, TheListsTellEntriesApart) {
  // Guards the comparisons above: other texts do not look the same.
  EXPECT_NE(Expected(layout_.city, "Brockton, MA"), Expected(layout_.city, "Abington, MA"));
  EXPECT_NE(Expected(layout_.city, nullptr), Expected(layout_.city, "Ananas"));
  EXPECT_NE(Expected(layout_.city, "Ananas", true), Expected(layout_.city, "Ananas"));
}

TEST_F(WeatherTabProgram, ChoosingZambiaLeavesThePlacesEmptyAndTheCodeAsItWas) {
  const Look usa = LookOf(layout_.country, "USA");
  const Look zambia = LookOf(layout_.country, "Zambia");
  const Look none = LookOf(layout_.city, nullptr);
  Start("20001", "f");
  ShowTab(kWeatherTab);
  ASSERT_TRUE(Shows(layout_.country, usa));
  PickWithKeys(layout_.country, 219 - 210);  // USA is 210, Zambia 219
  EXPECT_TRUE(Shows(layout_.country, zambia));
  EXPECT_TRUE(Shows(layout_.city, none));
  Screenshot("lagoonia-weather-zambia.png");
  PressOkAndWaitForTheEnd();
  EXPECT_EQ(file_.Load(), Defaults());
}

TEST_F(WeatherTabProgram, ChoosingACountryAndPressingOkSavesItsFirstPlace) {
  // Zimbabwe (220) follows Zambia (219), the country before it; its first place in table order.
  const dialog::LocationTables tables = dialog::LocationTables::Embedded();
  std::string firstName;
  std::string firstCode;
  for (std::size_t row = 0; row < tables.PlaceCount() && firstCode.empty(); ++row) {
    if (tables.Place(row).country == 220) {
      firstName = tables.Place(row).name;
      firstCode = tables.Place(row).code;
    }
  }
  ASSERT_FALSE(firstCode.empty());
  const Look place = LookOf(layout_.city, firstName.c_str());
  const Look usa = LookOf(layout_.country, "USA");
  const Look zimbabwe = LookOf(layout_.country, "Zimbabwe");
  Start("20001", "f");
  ShowTab(kWeatherTab);
  ASSERT_TRUE(Shows(layout_.country, usa));
  PickWithKeys(layout_.country, 220 - 210);
  EXPECT_TRUE(Shows(layout_.country, zimbabwe));
  EXPECT_TRUE(Shows(layout_.city, place));
  PressOkAndWaitForTheEnd();
  StoredValues expected = Defaults();
  expected["WeatherCode"] = firstCode;
  EXPECT_EQ(file_.Load(), expected);
}

TEST_F(WeatherTabProgram, LeavingAndShowingTheTabAgainKeepsTheChoice) {
  const Look usa = LookOf(layout_.country, "USA");
  const Look brocktonPlace = LookOf(layout_.city, "Brockton, MA");
  const Look abingtonPlace = LookOf(layout_.city, "Abington, MA");
  const Look celsius = LookOf(layout_.units, "Celsius degrees");
  Start("02301", "f");
  ShowTab(kWeatherTab);
  ASSERT_TRUE(Shows(layout_.city, brocktonPlace));
  // Abington, MA stands 1 after Abbeville, LA, the USA's first place; Brockton further down.
  const dialog::LocationTables tables = dialog::LocationTables::Embedded();
  int abington = -1;
  int brockton = -1;
  int position = 0;
  for (std::size_t row = 0; row < tables.PlaceCount(); ++row) {
    if (tables.Place(row).country != 210) continue;
    if (tables.Place(row).name == "Abington, MA") abington = position;
    if (tables.Place(row).name == "Brockton, MA") brockton = position;
    ++position;
  }
  ASSERT_GE(abington, 0);
  ASSERT_GT(brockton, abington);
  PickWithKeys(layout_.city, abington - brockton);
  ASSERT_TRUE(Shows(layout_.city, abingtonPlace));
  PickWithKeys(layout_.units, 1);
  ASSERT_TRUE(Shows(layout_.units, celsius));
  ShowTab(3);
  ShowTab(kWeatherTab);
  EXPECT_TRUE(Shows(layout_.country, usa));
  EXPECT_TRUE(Shows(layout_.city, brocktonPlace));
  EXPECT_TRUE(Shows(layout_.units, celsius));
  PressOkAndWaitForTheEnd();
  StoredValues expected = Defaults();
  expected["WeatherCode"] = std::string("02301");
  expected["TDegree"] = std::string("c");
  EXPECT_EQ(file_.Load(), expected);
}

TEST_F(WeatherTabProgram, TheDropDownListTakesAClickedEntryAndEscapeOrAClickElsewhereTakesNothing) {
  const Look usa = LookOf(layout_.country, "USA");
  const Look washington = LookOf(layout_.city, "Washington, DC");
  const Look celsius = LookOf(layout_.units, "Celsius degrees");
  Start("20001", "f");
  ShowTab(kWeatherTab);
  ASSERT_TRUE(Shows(layout_.country, usa));
  // Escape after moving in the list, then a click beside it: USA stays and nothing changes.
  ClickAt(layout_.country);
  std::this_thread::sleep_for(300ms);
  for (int i = 0; i < 3; ++i) x_.PressKey(window_, XK_Down);
  x_.PressKey(window_, XK_Escape);
  XSession::Pause();
  ClickAt(layout_.country);
  std::this_thread::sleep_for(300ms);
  x_.PressKey(window_, XK_Down);
  x_.Click(origin_.first + 10, origin_.second + 300);
  XSession::Pause();
  EXPECT_TRUE(Shows(layout_.country, usa));
  EXPECT_TRUE(Shows(layout_.city, washington));
  // The unit list opens under the control with its two entries; a click on the second takes it.
  ClickAt(layout_.units);
  std::this_thread::sleep_for(300ms);
  Screenshot("lagoonia-weather-units-open.png");
  x_.Click(origin_.first + layout_.units.CentreX(), origin_.second + layout_.units.y + layout_.units.h + 24);
  EXPECT_TRUE(Shows(layout_.units, celsius));
  PressOkAndWaitForTheEnd();
  StoredValues expected = Defaults();
  expected["TDegree"] = std::string("c");
  EXPECT_EQ(file_.Load(), expected);
}

}  // namespace
