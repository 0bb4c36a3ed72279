// The Weather tab of the real program ("lagoonia /c") on the test's own X server, driven with
// real mouse clicks and keys (XTEST) over the real settings file in a temporary
// XDG_CONFIG_HOME. What a list shows is read from the screen and held against the same kind of
// list drawn in this process with the expected text.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "DialogLayout.h"
#include "support/SettingsFile.h"
#include "dialogmodel/LocationTables.h"
#include "dialog/WeatherTab.h"
#include "platform/PngWriter.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/XSession.h"
#include "support/WaitUntil.h"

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

using test_support::WaitUntil;

// A list's place and font.
struct ListPlace {
  Box box;
  Fl_Font font = 0;
  int size = 0;
};

ListPlace PlaceOf(const Fl_Choice& list) { return {BoxOf(list), list.textfont(), list.textsize()}; }

// The three lists' places and style, and the tab headers, from a hidden dialog of this process.
struct WeatherLayout {
  ListPlace country;
  ListPlace city;
  ListPlace units;
  std::array<Box, 4> tabs;
  Box ok;
  Fl_Color color = 0;
  Fl_Boxtype box = FL_NO_BOX;
  Fl_Boxtype downBox = FL_NO_BOX;
};

WeatherLayout ProbeWeather(const dialog_test::DialogLayout& dialog) {
  const SettingsFile scratch;
  WeatherLayout layout;
  {
    TForm2 form([](const std::string&) {});
    const auto& tab = form.Weather();
    layout.country = PlaceOf(*tab.ComboBox1Country);
    layout.city = PlaceOf(*tab.ComboBox1City);
    layout.units = PlaceOf(*tab.ComboBox1Units);
    layout.color = tab.ComboBox1Country->color();
    layout.box = tab.ComboBox1Country->box();
    layout.downBox = tab.ComboBox1Country->down_box();
  }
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
  Pixels Expected(const ListPlace& place, const char* text, bool focused = false) {
    const Box& like = place.box;
    Fl_Double_Window window(0, 0, 539, like.y + like.h + 4);
    window.color(fl_rgb_color(236, 237, 241));
    Fl_Choice list(like.x, like.y, like.w, like.h);
    window.end();
    list.box(layout_.box);
    list.down_box(layout_.downBox);
    list.color(layout_.color);
    list.textfont(place.font);
    list.textsize(place.size);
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
  void ClickAt(const ListPlace& list) { ClickAt(list.box); }
  void ShowTab(int index) { ClickAt(layout_.tabs[static_cast<std::size_t>(index)]); }

  // A list's look with `text` selected, with and without the keyboard focus: which control
  // holds the focus after a pick is the toolkit's business.
  struct Look {
    Pixels plain;
    Pixels focused;
  };
  Look LookOf(const ListPlace& list, const char* text) { return {Expected(list, text), Expected(list, text, true)}; }

  // True once the list shows `look`.
  bool Shows(const ListPlace& list, const Look& look) {
    return WaitUntil([&] {
      const Pixels inside = Inside(Screen(), list.box);
      return inside == look.plain || inside == look.focused;
    }, 10s);
  }

  // Opens the list with a click and moves through its entries with the arrow keys, `steps`
  // down (up when negative) from the entry it opens at, then takes that entry with Return.
  void PickWithKeys(const ListPlace& list, int steps) {
    ClickAt(list);
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < std::abs(steps); ++i) x_.PressKey(window_, steps > 0 ? XK_Down : XK_Up);
    x_.PressKey(window_, XK_Return);
    XSession::Pause();
  }

  // Opens `list` with a click and returns the window of its open list, once that shows right
  // under the control.
  Window OpenList(const ListPlace& list) {
    ClickAt(list);
    const std::pair<int, int> place{origin_.first + list.box.x, origin_.second + list.box.y + list.box.h};
    Window popup = 0;
    EXPECT_TRUE(WaitUntil([&] {
      for (Window window : x_.AllWindows()) {
        XWindowAttributes attributes{};
        if (window != window_ && XGetWindowAttributes(x_.Raw(), window, &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.width == list.box.w && x_.Origin(window) == place) {
          popup = window;
          return true;
        }
      }
      return false;
    }, 10s)) << "the list did not open";
    return popup;
  }

  // True once the open list's window is gone.
  bool Closed(Window popup) {
    return WaitUntil([&] {
      const std::vector<Window> windows = x_.AllWindows();
      return std::find(windows.begin(), windows.end(), popup) == windows.end();
    }, 10s);
  }

  // Gives `list` the keyboard focus, as a click and Return do, leaving its selection as it was.
  // Gives `list`, which shows `look`, the keyboard focus by opening and closing it, and waits
  // until it shows the focus mark: keys pressed before then would reach no list.
  void Focus(const ListPlace& list, const Look& look) {
    const Window popup = OpenList(list);
    x_.PressKey(window_, XK_Return);
    ASSERT_TRUE(Closed(popup));
    ASSERT_TRUE(WaitUntil([&] { return Inside(Screen(), list.box) == look.focused; }, 10s)) << "the list has the focus";
  }

  static int RowHeight(const ListPlace& list) {
    fl_font(list.font, list.size);
    return fl_height();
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
  // Guards the comparisons above: other texts do not look the same, nor the same text in the
  // other lists' font.
  EXPECT_NE(Expected(layout_.city, "Brockton, MA"), Expected(layout_.city, "Abington, MA"));
  EXPECT_NE(Expected(layout_.city, nullptr), Expected(layout_.city, "Ananas"));
  EXPECT_NE(Expected(layout_.city, "Ananas", true), Expected(layout_.city, "Ananas"));
  ASSERT_NE(layout_.city.font, layout_.country.font);
  EXPECT_NE(Expected(layout_.city, "Ananas"),
            Expected(ListPlace{layout_.city.box, layout_.country.font, layout_.country.size}, "Ananas"));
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
  x_.Click(origin_.first + layout_.units.box.CentreX(), origin_.second + layout_.units.box.y + layout_.units.box.h + 24);
  EXPECT_TRUE(Shows(layout_.units, celsius));
  PressOkAndWaitForTheEnd();
  StoredValues expected = Defaults();
  expected["TDegree"] = std::string("c");
  EXPECT_EQ(file_.Load(), expected);
}

TEST_F(WeatherTabProgram, TypedLettersFindTheFirstEntryBeginningWithThem) {
  // Among the United Kingdom's 1,989 places, London is found by its first letters.
  const Look usa = LookOf(layout_.country, "USA");
  const Look kingdom = LookOf(layout_.country, "United Kingdom");
  const Look firstOfKingdom = LookOf(layout_.city, "Abbey Wood");
  const Look london = LookOf(layout_.city, "London");
  const Look londonderry = LookOf(layout_.city, "Londonderry County Borough");
  Start("20001", "f");
  ShowTab(kWeatherTab);
  ASSERT_TRUE(Shows(layout_.country, usa));
  // In the closed list: "uni" finds the first country beginning "Uni", and more letters the next.
  Focus(layout_.country, usa);
  x_.TypeText(window_, "united k");
  EXPECT_TRUE(Shows(layout_.country, kingdom));
  EXPECT_TRUE(Shows(layout_.city, firstOfKingdom)) << "the change took the country's first place";
  // In the open list, letter case does not count; Return takes the entry found.
  Window popup = OpenList(layout_.city);
  x_.TypeText(window_, "LONDONd");
  x_.PressKey(window_, XK_Return);
  ASSERT_TRUE(Closed(popup));
  EXPECT_TRUE(Shows(layout_.city, londonderry));
  // After a pause typing starts afresh.
  std::this_thread::sleep_for(1200ms);
  popup = OpenList(layout_.city);
  x_.TypeText(window_, "lon");
  x_.PressKey(window_, XK_Return);
  ASSERT_TRUE(Closed(popup));
  EXPECT_TRUE(Shows(layout_.city, london));
  PressOkAndWaitForTheEnd();
  StoredValues expected = Defaults();
  expected["WeatherCode"] = std::string("UKEN0864");
  EXPECT_EQ(file_.Load(), expected);
}

TEST_F(WeatherTabProgram, TheKeysMoveTheSelectionOfTheClosedListAndEachMoveIsAChoice) {
  const dialog::LocationTables tables = dialog::LocationTables::Embedded();
  // Each key and the country it selects from the USA (210): a page is 15 rows.
  const struct {
    KeySym key;
    int country;
  } steps[] = {{XK_Down, 211}, {XK_Home, 0}, {XK_End, 220}, {XK_Page_Up, 205}, {XK_Up, 204}, {XK_Page_Down, 219}};
  std::vector<Look> looks;
  for (const auto& step : steps) {
    looks.push_back(LookOf(layout_.country, std::string(tables.CountryName(static_cast<std::size_t>(step.country))).c_str()));
  }
  const Look usa = LookOf(layout_.country, "USA");
  const Look none = LookOf(layout_.city, nullptr);
  Start("20001", "f");
  ShowTab(kWeatherTab);
  ASSERT_TRUE(Shows(layout_.country, usa));
  Focus(layout_.country, usa);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].country);
    x_.PressKey(window_, steps[i].key);
    EXPECT_TRUE(Shows(layout_.country, looks[i]));
  }
  // The last move chose Zambia, which has no places: the list is empty, and the code is that
  // of the first place of the country chosen before, Tuvalu (204).
  EXPECT_TRUE(Shows(layout_.city, none));
  std::string tuvalu;
  for (std::size_t row = 0; row < tables.PlaceCount() && tuvalu.empty(); ++row) {
    if (tables.Place(row).country == 204) tuvalu = tables.Place(row).code;
  }
  ASSERT_FALSE(tuvalu.empty());
  PressOkAndWaitForTheEnd();
  EXPECT_EQ(file_.Load().at("WeatherCode"), StoredValue(tuvalu));
}

TEST_F(WeatherTabProgram, TheOpenListShowsSixteenWholeRowsScrollsThreeAWheelClickAndMovesWithTheKeys) {
  const dialog::LocationTables tables = dialog::LocationTables::Embedded();
  const auto countryLook = [&](int country) {
    return LookOf(layout_.country, std::string(tables.CountryName(static_cast<std::size_t>(country))).c_str());
  };
  const Look afghanistan = countryLook(0);
  const Look eighteenth = countryLook(18);
  const Look sixteenth = countryLook(16);
  const Look zambia = countryLook(219);
  const Look zimbabwe = countryLook(220);
  const Look uganda = countryLook(205);
  Start("AFXX0005", "f");
  ShowTab(kWeatherTab);
  ASSERT_TRUE(Shows(layout_.country, afghanistan));

  // Sixteen whole rows and the frame, no part of a seventeenth; Afghanistan on the first.
  const int row = RowHeight(layout_.country);
  Window popup = OpenList(layout_.country);
  XWindowAttributes attributes{};
  ASSERT_NE(XGetWindowAttributes(x_.Raw(), popup, &attributes), 0);
  EXPECT_EQ(attributes.height, 16 * row + 2);
  Screenshot("lagoonia-weather-country-open.png");
  // One click of the wheel down: the sixteenth row shows the country 3 + 15 down; a click takes it.
  const auto [left, top] = x_.Origin(popup);
  x_.Click(left + attributes.width / 2, top + attributes.height / 2, 5);
  x_.Click(left + 40, top + 1 + 15 * row + row / 2);
  ASSERT_TRUE(Closed(popup));
  EXPECT_TRUE(Shows(layout_.country, eighteenth));

  // Keys in the open list: each run of keys, then Return.
  const struct {
    std::vector<KeySym> keys;
    const Look* shown;
  } runs[] = {
      {{XK_Home, XK_Page_Down, XK_Down}, &sixteenth},
      {{XK_End, XK_Up}, &zambia},
      {{XK_z, XK_i, XK_m}, &zimbabwe},
  };
  for (const auto& run : runs) {
    popup = OpenList(layout_.country);
    for (const KeySym key : run.keys) x_.PressKey(window_, key);
    x_.PressKey(window_, XK_Return);
    ASSERT_TRUE(Closed(popup));
    EXPECT_TRUE(Shows(layout_.country, *run.shown));
  }
  // A key that moves the selection out of view scrolls it in at the edge, by whole rows: after
  // End the last country is on the last row, the first row shows the country 15 before it.
  popup = OpenList(layout_.country);
  x_.PressKey(window_, XK_End);
  XSession::Pause();
  x_.Click(left + 40, top + 1 + row / 2);
  ASSERT_TRUE(Closed(popup));
  EXPECT_TRUE(Shows(layout_.country, uganda));
  // Escape closes the list only: the dialog stays, the country too.
  popup = OpenList(layout_.country);
  x_.PressKey(window_, XK_Home);
  x_.PressKey(window_, XK_Escape);
  ASSERT_TRUE(Closed(popup));
  EXPECT_TRUE(Shows(layout_.country, uganda));
  EXPECT_FALSE(program_->WaitExit(300ms).has_value()) << "the dialog is still open";
  PressOkAndWaitForTheEnd();
  EXPECT_EQ(file_.Load().at("WeatherCode"), StoredValue(std::string("UGXX0001")));
}

}  // namespace
