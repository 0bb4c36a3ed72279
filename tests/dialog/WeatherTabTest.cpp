// The Weather tab in this process over the embedded tables and the real settings file in a
// temporary XDG_CONFIG_HOME, its handlers driven directly; and the table reader and the list
// entries on small fixtures. The tab's picks on their own are tested through the model in
// tests/dialogmodel; here the FLTK lists show what the model chose.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>

#include <array>
#include <cstring>
#include <optional>

#include "support/SettingsFile.h"
#include "dialog/ChoiceItems.h"
#include "dialogmodel/LocationTables.h"
#include "dialog/TForm2.h"
#include "dialog/WeatherTab.h"
#include "support/PrivateXServer.h"

namespace {

using dialog::LocationTables;
using dialog_test::Defaults;
using dialog_test::SettingsFile;
using dialog_test::StoredValues;

// A record of `size` bytes with `name` at 0, optionally `code` at 40 and a country at 52.
std::vector<std::uint8_t> Record(std::size_t size, const std::string& name, const std::string& code = {},
                                 std::int32_t country = 0) {
  // The row starts zero-filled, so a name shorter than 40 bytes ends at a zero and unset fields
  // read as zero. A name of 40 or more bytes is cut to exactly 40 and has no terminator, which the
  // second country row relies on.
  std::vector<std::uint8_t> bytes(size, 0);
  std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(name.size(), 40));
  // Only a record of the place size gets the code at 40 (at most 12 bytes) and the country at 52.
  // A country-sized record carries the name alone.
  if (size == LocationTables::kPlaceRecordSize) {
    std::memcpy(bytes.data() + 40, code.data(), std::min<std::size_t>(code.size(), 12));
    const auto value = static_cast<std::uint32_t>(country);
    // The country goes in little-endian: byte 52 takes the lowest 8 bits and byte 55 the highest.
    // For example, -2 becomes 0xFFFFFFFE and is stored as FE FF FF FF.
    for (int i = 0; i < 4; ++i) bytes[52 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return bytes;
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

TEST(LocationTablesTest, ReadsRecordsInPlaceAndOnlyWholeRows) {
  std::vector<std::uint8_t> countries;
  Append(countries, Record(44, "Afghanistan"));
  Append(countries, Record(44, std::string(40, 'N')));  // no terminating zero in the field
  countries.push_back(7);                               // a partial row
  std::vector<std::uint8_t> places;
  Append(places, Record(56, "Bost/Laskar", "AFXX0005", 0));
  Append(places, Record(56, "Far", "123456789012", -2));  // a code filling its field
  places.insert(places.end(), 55, 'x');                   // one byte short of a row
  // The test further down finds a place name pointing into `places`, so the tables read the two
  // buffers without copying them. The buffers must therefore outlive `tables`.
  const LocationTables tables(countries, places);

  // Countries hold 2*44+1 = 89 bytes and places hold 2*56+55 = 167 bytes, so each table yields two
  // rows and the trailing bytes are ignored.
  EXPECT_EQ(tables.CountryCount(), 2u);
  EXPECT_EQ(tables.PlaceCount(), 2u);
  EXPECT_EQ(tables.CountryName(0), "Afghanistan");
  EXPECT_EQ(tables.CountryName(1), std::string(40, 'N')) << "ends at the field's width";
  // An index past the last row gives an empty name rather than failing.
  EXPECT_EQ(tables.CountryName(2), "") << "the partial row is not a row";
  EXPECT_EQ(tables.Place(0).name, "Bost/Laskar");
  EXPECT_EQ(tables.Place(0).code, "AFXX0005");
  EXPECT_EQ(tables.Place(0).country, 0);
  EXPECT_EQ(tables.Place(1).code, "123456789012");
  EXPECT_EQ(tables.Place(1).country, -2);
  EXPECT_EQ(tables.Place(2).name, "");
  // A missing place reads as an empty name with country -1, the same as in the empty tables below.
  EXPECT_EQ(tables.Place(2).country, -1);
  EXPECT_EQ(tables.Place(0).name.data(), reinterpret_cast<const char*>(places.data())) << "read in place";

  const LocationTables empty({}, {});
  EXPECT_EQ(empty.CountryCount(), 0u);
  EXPECT_EQ(empty.Place(0).country, -1);
}

TEST(LocationTablesTest, TheEmbeddedTablesHoldTheirRows) {
  // The counts are asserted first because the row indexes below depend on them. The last place,
  // row 23923, belongs to the last country, 220.
  const LocationTables tables = LocationTables::Embedded();
  ASSERT_EQ(tables.CountryCount(), 221u);
  ASSERT_EQ(tables.PlaceCount(), 23924u);
  EXPECT_EQ(tables.CountryName(0), "Afghanistan");
  EXPECT_EQ(tables.CountryName(210), "USA");
  EXPECT_EQ(tables.CountryName(220), "Zimbabwe");
  EXPECT_EQ(tables.Place(0).name, "Bost/Laskar");
  EXPECT_EQ(tables.Place(23923).code, "ZIXX0007");
  EXPECT_EQ(tables.Place(23923).country, 220);
}

TEST(ChoiceItemsTest, TextsShowLiterally) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {{"Bost/Laskar", "Bost/Laskar"},
               {"A & B", "A && B"},
               {"_x\\y|z", "_x\\y|z"},
               {std::string("cut\0off", 7), "cut"}};
  // Only '&' is doubled. The characters '/', '_', '\\' and '|' pass through unchanged, and the
  // text ends at an embedded zero byte, so the 7 bytes "cut\0off" give "cut".
  for (const auto& c : cases) EXPECT_EQ(dialog::ChoiceItems::Escaped(c.text), c.escaped) << c.text;
}

TEST(ChoiceItemsTest, EntriesAreTheMenuItemsOneForOneWithNoneSelected) {
  // Called before any FLTK widget is built.
  test_support::ProcessXServer();
  Fl_Double_Window window(100, 40);
  Fl_Choice choice(0, 0, 100, 20);
  window.end();
  dialog::ChoiceItems items(choice);
  for (const char* text : {"Munstertal/Schwarzwald", "Fish & Chips", "_lead"}) items.Add(text);
  // After Publish, the choice holds one item per added text plus FLTK's terminating item, and no
  // entry is selected (value -1).
  items.Publish();
  // The '/' in the first text stays part of one label; it does not split into a submenu as it
  // would through FLTK's path-parsing add.
  ASSERT_EQ(choice.size(), 4) << "three entries and the end mark, no submenus";
  EXPECT_STREQ(choice.menu()[0].label(), "Munstertal/Schwarzwald");
  EXPECT_STREQ(choice.menu()[1].label(), "Fish && Chips");
  EXPECT_FALSE(choice.menu()[0].submenu());
  EXPECT_EQ(choice.value(), -1);
  // Clear removes the menu altogether, not just its entries, and resets the count.
  items.Clear();
  EXPECT_EQ(choice.menu(), nullptr);
  EXPECT_EQ(items.Count(), 0u);
}

class WeatherTabTest : public ::testing::Test {
 protected:
  WeatherTabTest() {
    test_support::ProcessXServer();
  }

  // Loads `code` and `unit` from the settings file and brings the Weather tab to the front the
  // way a click on its header does.
  std::unique_ptr<TForm2> ShowWith(const std::string& code, const std::string& unit) {
    StoredValues values = Defaults();
    values["WeatherCode"] = code;
    values["TDegree"] = unit;
    file_.Store(values);
    // Reports the form passes to this callback are collected in reports_, so a test can check that
    // none were raised.
    auto form = std::make_unique<TForm2>([this](const std::string& message) { reports_.push_back(message); });
    // Child 1 of the page control is the Weather tab.
    ShowTab(*form, 1);
    return form;
  }

  static void ShowTab(TForm2& form, int index) {
    Fl_Tabs& tabs = form.PageControl1();
    // Setting the tab's value does not run the callback by itself, so do_callback runs the tab's
    // show handler the way a header click does.
    tabs.value(tabs.child(index));
    tabs.do_callback();
  }

  // text() is null while no entry is selected; "(none)" stands for that state.
  static std::string Shown(const Fl_Choice* list) { return list->text() != nullptr ? list->text() : "(none)"; }

  // The entries, without the end mark the toolkit counts.
  static int Entries(const Fl_Choice* list) { return std::max(0, list->size() - 1); }

  static int PositionOf(const Fl_Choice* list, const std::string& text) {
    // size() counts the terminating item, hence the -1. The function returns -1 when no label
    // matches.
    for (int i = 0; i < list->size() - 1; ++i) {
      // label() is a C string, and comparing it with the std::string compares the texts.
      if (list->menu()[i].label() == text) return i;
    }
    return -1;
  }

  // The user's pick: the entry selected, then the list's callback as the toolkit runs it.
  static void Pick(Fl_Choice* list, int position) {
    list->value(position);
    // value() alone does not run the handler, so the callback is run explicitly as the toolkit
    // would after a user's pick.
    list->do_callback();
  }

  SettingsFile file_;
  std::vector<std::string> reports_;
};

TEST_F(WeatherTabTest, ShowingTheTabSelectsWhatTheWorkingValuesName) {
  const struct {
    const char* code;
    const char* unit;
    const char* country;
    const char* place;
    const char* units;
  } cases[] = {
      {"20001", "f", "USA", "Washington, DC", "Fahrenheit degrees"},
      {"02301", "f", "USA", "Brockton, MA", "Fahrenheit degrees"},  // the last of two sharing the code
      {"BRXX0953", "c", "Brazil", "Ananas", "Celsius degrees"},
      {"AFXX0005", "C", "Afghanistan", "Bost/Laskar", "Fahrenheit degrees"},
      {"ZIXX0007", " c", "Zimbabwe", "Victoria Falls", "Fahrenheit degrees"},
      {"XXXX9999", "", "(none)", "(none)", "Fahrenheit degrees"},
      {"", "c", "(none)", "(none)", "Celsius degrees"},
      {"brxx0953", "c", "(none)", "(none)", "Celsius degrees"},  // codes compare case-sensitively
  };
  // The place is found by code, and the Celsius entry is chosen only for exactly "c". "C", " c"
  // and "" all show Fahrenheit. An unknown or empty code selects neither a country nor a place.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.code << "\" \"" << c.unit << '"');
    // Each pass stores a fresh file and builds a new form over it.
    auto form = ShowWith(c.code, c.unit);
    auto& tab = form->Weather();
    EXPECT_EQ(Shown(tab.ComboBox1Country), c.country);
    EXPECT_EQ(Shown(tab.ComboBox1City), c.place);
    EXPECT_EQ(Shown(tab.ComboBox1Units), c.units);
    // The country list always holds all 221 table rows, whatever the code.
    EXPECT_EQ(tab.ComboBox1Country->size() - 1, 221);
    // The place list is one-for-one with the model's codes, so the selected position indexes the
    // code it was found by.
    EXPECT_EQ(tab.ComboBox1City->size() - 1, static_cast<int>(form->Model().Weather().ListBox1Code().size()));
    if (tab.ComboBox1City->value() >= 0) {
      EXPECT_EQ(form->Model().Weather().ListBox1Code()[static_cast<std::size_t>(tab.ComboBox1City->value())], c.code);
    }
    // Showing the tab leaves the working values alone even when it shows something else. For
    // example, unit "C" is displayed as Fahrenheit but stays "C".
    EXPECT_EQ(form->Values().WeatherCode, c.code) << "showing writes nothing";
    EXPECT_EQ(form->Values().TDegree, c.unit);
    // OK writes the working strings back exactly, so a code or unit the lists do not know survives
    // the round trip.
    form->BTOKClick();
    EXPECT_EQ(file_.Load().at("WeatherCode"), dialog_test::StoredValue(std::string(c.code)));
    EXPECT_EQ(file_.Load().at("TDegree"), dialog_test::StoredValue(std::string(c.unit)));
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(WeatherTabTest, ThePlaceListHoldsTheCountrysPlacesInTableOrderWithTheirCodes) {
  auto form = ShowWith("20001", "f");
  auto& tab = form->Weather();
  const LocationTables tables = LocationTables::Embedded();
  // The position in the country list equals the country index in the tables, since that list holds
  // every row in table order.
  for (const int country : {0, 29, 76, 210, 220}) {
    SCOPED_TRACE(country);
    Pick(tab.ComboBox1Country, country);
    std::vector<std::string> names;
    std::vector<std::string> codes;
    // The expected list scans all places in table order and keeps those whose country field
    // matches.
    for (std::size_t row = 0; row < tables.PlaceCount(); ++row) {
      if (tables.Place(row).country != country) continue;
      names.emplace_back(tables.Place(row).name);
      codes.emplace_back(tables.Place(row).code);
    }
    ASSERT_EQ(tab.ComboBox1City->size() - 1, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
      ASSERT_STREQ(tab.ComboBox1City->menu()[i].label(), names[i].c_str()) << i;
    }
    // The codes run parallel to the names, entry by entry.
    EXPECT_EQ(form->Model().Weather().ListBox1Code(), codes);
  }
  // The loop ends on country 220, so its place list is still showing.
  EXPECT_EQ(tab.ComboBox1City->size() - 1, 7) << "Zimbabwe";
  Pick(tab.ComboBox1Country, 76);
  EXPECT_EQ(form->Model().Weather().ListBox1Code().size(), 6378u) << "Germany";
}

TEST_F(WeatherTabTest, ACountryWithoutPlacesLeavesTheListsEmptyAndTheCodeAsItWas) {
  auto form = ShowWith("BRXX0953", "c");
  auto& tab = form->Weather();
  ASSERT_EQ(Shown(tab.ComboBox1Country), "Brazil");
  // Zambia has no places, so the place list empties while the working code keeps its old value.
  Pick(tab.ComboBox1Country, PositionOf(tab.ComboBox1Country, "Zambia"));
  EXPECT_EQ(Shown(tab.ComboBox1Country), "Zambia");
  EXPECT_EQ(Entries(tab.ComboBox1City), 0);
  EXPECT_EQ(Shown(tab.ComboBox1City), "(none)");
  EXPECT_TRUE(form->Model().Weather().ListBox1Code().empty());
  EXPECT_EQ(form->Values().WeatherCode, "BRXX0953");
  // Showing the tab again finds Brazil through the unchanged code.
  ShowTab(*form, 0);
  // Coming back to the tab reruns its show handler, which finds the country again from the
  // unchanged code.
  ShowTab(*form, 1);
  EXPECT_EQ(Shown(tab.ComboBox1Country), "Brazil");
  EXPECT_EQ(Shown(tab.ComboBox1City), "Ananas");
}

TEST_F(WeatherTabTest, LeavingAndShowingTheTabAgainKeepsTheChoiceFoundThroughTheCode) {
  auto form = ShowWith("20001", "C");
  auto& tab = form->Weather();
  // "Abington, MA" carries code 02301, which it shares with "Brockton, MA".
  Pick(tab.ComboBox1City, PositionOf(tab.ComboBox1City, "Abington, MA"));
  // Picking entry 1 sets the unit to "c", replacing the stored "C" as the saved value below shows.
  Pick(tab.ComboBox1Units, 1);
  EXPECT_EQ(form->Values().WeatherCode, "02301");
  ShowTab(*form, 3);
  // Reselection goes by code and takes the last place with that code, so Brockton replaces the
  // Abington the user picked.
  ShowTab(*form, 1);
  EXPECT_EQ(Shown(tab.ComboBox1Country), "USA");
  EXPECT_EQ(Shown(tab.ComboBox1City), "Brockton, MA") << "the last place with the shared code";
  EXPECT_EQ(Shown(tab.ComboBox1Units), "Celsius degrees");
  form->BTOKClick();
  EXPECT_EQ(file_.Load().at("WeatherCode"), dialog_test::StoredValue(std::string("02301")));
  EXPECT_EQ(file_.Load().at("TDegree"), dialog_test::StoredValue(std::string("c")));
}

TEST_F(WeatherTabTest, ControlsAtTheirPlacesWithTheirTexts) {
  auto form = ShowWith("20001", "f");
  auto& tab = form->Weather();
  // Positions are relative to the page's client corner, which Label13 at (143, 34) gives.
  const int ox = tab.Label13->x() - 143;
  const int oy = tab.Label13->y() - 34;
  EXPECT_EQ(ox, tab.TabSheet2.x() + 4);
  const struct {
    Fl_Widget* widget;
    int x, y, w, h;
    const char* text;
  } controls[] = {
      {tab.Label14, 71, 66, 118, 16, "Select a Country:"},
      {tab.ComboBox1Country, 71, 85, 345, 19, nullptr},
      {tab.Label15, 71, 121, 92, 16, "Select a City:"},
      {tab.ComboBox1City, 71, 140, 345, 19, nullptr},
      {tab.Label16, 71, 177, 39, 16, "Units:"},
      {tab.ComboBox1Units, 71, 196, 345, 19, nullptr},
      {tab.StaticText1, 73, 245, 347, 51, nullptr},
  };
  EXPECT_STREQ(tab.Label13->label(), "Setup weather information:");
  // Positions and heights must match the design exactly, and widths must be at least the designed
  // ones. Every control sits directly on TabSheet2.
  for (const auto& c : controls) {
    EXPECT_EQ(c.widget->x() - ox, c.x);
    EXPECT_EQ(c.widget->y() - oy, c.y);
    EXPECT_GE(c.widget->w(), c.w);
    EXPECT_EQ(c.widget->h(), c.h);
    if (c.text != nullptr) {
      EXPECT_STREQ(c.widget->label(), c.text);
    }
    EXPECT_EQ(c.widget->parent(), &tab.TabSheet2);
  }
  // The country list has a small font of its own; the others take the form's, as the labels do.
  EXPECT_EQ(tab.ComboBox1Country->textfont(), tab.StaticText1->labelfont());
  EXPECT_EQ(tab.ComboBox1Country->textsize(), 11);
  for (const Fl_Choice* list : {tab.ComboBox1City, tab.ComboBox1Units}) {
    EXPECT_EQ(list->textfont(), tab.Label14->labelfont());
    EXPECT_EQ(list->textsize(), 13);
  }
  EXPECT_EQ(tab.StaticText1->Caption(), "NOTE: For viewing Weather Information  you must have direct Internet  access. "
                                        "If you have firewall in your computer, you must allow access to Internet for "
                                        "this screensaver. Don't be alarmed: this screensaver does not contain any "
                                        "adware or spyware.");
  // Shown, every text fits its box: the labels before the lists end, the note's lines fit.
  form->Show();
  Fl::flush();
  for (Fl_Widget* label : {static_cast<Fl_Widget*>(tab.Label13), static_cast<Fl_Widget*>(tab.Label14),
                           static_cast<Fl_Widget*>(tab.Label15), static_cast<Fl_Widget*>(tab.Label16)}) {
    int w = 0;
    int h = 0;
    // measure_label returns the width and height the label's text takes in its font.
    label->measure_label(w, h);
    EXPECT_LE(w, label->w()) << label->label();
    // The measured height may run up to 3 pixels past the label's box.
    EXPECT_LE(label->y() + h, label->y() + label->h() + 3) << label->label();
  }
  // The "Select a Country:" label must end above the top of the country list.
  EXPECT_LE(tab.Label14->y() + tab.Label14->h(), tab.ComboBox1Country->y());
  EXPECT_EQ(tab.StaticText1->Lines().size(), 4u);
  // Four lines take a pixel more than the box, the spacing under the last line: its ink
  // (descenders included) ends inside.
  const std::vector<std::string> lines = tab.StaticText1->Lines();
  fl_font(tab.StaticText1->labelfont(), tab.StaticText1->labelsize());
  // The baseline of line n is n*fl_height() - fl_descent(). For example, with a height of 16 and a
  // descent of 4, the fourth line's baseline is 60.
  const int lastBaseline = static_cast<int>(lines.size()) * fl_height() - fl_descent();
  int dx = 0, dy = 0, inkWidth = 0, inkHeight = 0;
  // fl_text_extents gives the ink's top as offset dy from the baseline plus its height, so
  // baseline + dy + inkHeight is the bottom of the ink.
  fl_text_extents(lines.back().c_str(), dx, dy, inkWidth, inkHeight);
  EXPECT_LE(lastBaseline + dy + inkHeight, tab.StaticText1->h()) << lines.back();
  // A positive sum means the ink reaches below the baseline, so the descenders are part of what
  // the check above measured.
  EXPECT_GT(dy + inkHeight, 0) << "the last line has descenders";
  form->Close();
  // The units list holds exactly two entries, Fahrenheit first.
  ASSERT_EQ(tab.ComboBox1Units->size() - 1, 2);
  EXPECT_STREQ(tab.ComboBox1Units->menu()[0].label(), "Fahrenheit degrees");
  EXPECT_STREQ(tab.ComboBox1Units->menu()[1].label(), "Celsius degrees");
}

}  // namespace
