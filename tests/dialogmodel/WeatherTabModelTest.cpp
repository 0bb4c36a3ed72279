// The Weather tab's logic without a window: the model over a recording view and the built-in
// tables; OK saves into the real settings file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogmodel/FakeDialogView.h"
#include "dialog/SettingsFile.h"
#include "dialogmodel/DialogModel.h"
#include "dialogmodel/LocationTables.h"

namespace {

using dialog::DialogList;
using dialog::LocationTables;
using dialog_test::FakeDialogView;
using dialog_test::StoredValue;

class WeatherTabModelTest : public ::testing::Test {
 protected:
  // The settings home is set before any test stores or loads values.
  WeatherTabModelTest() { setenv("XDG_CONFIG_HOME", file_.Home().c_str(), 1); }

  // A dialog loaded with the stored code and unit, its Weather tab shown.
  void ShowWith(const std::string& code, const std::string& unit) {
    // FormCreate reloads the file on each call, so one model serves several cases. The view is
    // marked open again before each showing because the fixture's single view is reused.
    dialog_test::StoredValues values = dialog_test::Defaults();
    values["WeatherCode"] = code;
    values["TDegree"] = unit;
    file_.Store(values);
    model_.FormCreate();
    view_.open = true;
    model_.Weather().TabSheet2Show();
  }

  // The user's pick: the entry selected, then the list's handler.
  void Pick(DialogList list, int position) {
    view_.selected[list] = position;
    // Units and any other list fall to the default branch.
    switch (list) {
      case DialogList::Country: model_.Weather().ComboBox1CountryChange(); break;
      case DialogList::City: model_.Weather().ComboBox1CityChange(); break;
      default: model_.Weather().ComboBox1UnitsChange(); break;
    }
  }

  // The codes run parallel to the City entries, one per place.
  const std::vector<std::string>& Codes() { return model_.Weather().ListBox1Code(); }
  const std::string& Code() { return model_.Values().WeatherCode; }

  dialog_test::SettingsFile file_;
  FakeDialogView view_;
  // Declared after view_, so view_ is constructed before the model that takes it.
  dialog::DialogModel model_{view_};
};

TEST_F(WeatherTabModelTest, ShowingTheTabSelectsWhatTheWorkingValuesName) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.code << "\" \"" << c.unit << '"');
    // The units list's entries belong to the view; the model knows their order.
    view_.entries[DialogList::Units] = {dialog::WeatherTabModel::kFahrenheit, dialog::WeatherTabModel::kCelsius};
    // The test fills the units list because the view owns those entries; position 0 is Fahrenheit
    // and 1 is Celsius, in the model's order.
    ShowWith(c.code, c.unit);
    EXPECT_EQ(view_.Shown(DialogList::Country), c.country);
    EXPECT_EQ(view_.Shown(DialogList::City), c.place);
    EXPECT_EQ(view_.Shown(DialogList::Units), c.units);
    EXPECT_EQ(view_.entries[DialogList::Country].size(), 221u);
    EXPECT_EQ(view_.entries[DialogList::City].size(), Codes().size());
    if (view_.Selected(DialogList::City) >= 0) {
      EXPECT_EQ(Codes()[static_cast<std::size_t>(view_.Selected(DialogList::City))], c.code);
    }
    // OK saves the values unchanged, even an empty or unknown code and "C" or " c".
    EXPECT_EQ(Code(), c.code) << "showing writes nothing";
    EXPECT_EQ(model_.Values().TDegree, c.unit);
    model_.BTOKClick();
    EXPECT_EQ(file_.Load().at("WeatherCode"), StoredValue(std::string(c.code)));
    EXPECT_EQ(file_.Load().at("TDegree"), StoredValue(std::string(c.unit)));
  }
}

TEST_F(WeatherTabModelTest, ThePlaceListHoldsTheCountrysPlacesInTableOrderWithTheirCodes) {
  ShowWith("20001", "f");
  const LocationTables tables = LocationTables::Embedded();
  const struct {
    int country;
    std::size_t places;
  } cases[] = {{29, 3538}, {76, 6378}, {210, 2414}, {219, 0}, {220, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    Pick(DialogList::Country, c.country);
    std::vector<std::string> names;
    std::vector<std::string> codes;
    for (std::size_t row = 0; row < tables.PlaceCount(); ++row) {
      if (tables.Place(row).country != c.country) continue;
      names.emplace_back(tables.Place(row).name);
      codes.emplace_back(tables.Place(row).code);
    }
    EXPECT_EQ(names.size(), c.places);
    EXPECT_EQ(view_.entries[DialogList::City], names);
    EXPECT_EQ(Codes(), codes);
  }
}

TEST_F(WeatherTabModelTest, ChoosingACountrySelectsItsFirstPlaceAndTakesItsCode) {
  ShowWith("20001", "f");
  // A country pick selects place 0 and copies its code into WeatherCode.
  Pick(DialogList::Country, view_.PositionOf(DialogList::Country, "Brazil"));
  EXPECT_EQ(view_.Selected(DialogList::City), 0);
  ASSERT_FALSE(Codes().empty());
  EXPECT_EQ(Code(), Codes().front());
  EXPECT_EQ(view_.Shown(DialogList::City), view_.entries[DialogList::City].front());
  const std::string firstOfBrazil = Code();
  EXPECT_NE(firstOfBrazil, "20001");
  model_.BTOKClick();
  EXPECT_EQ(file_.Load().at("WeatherCode"), StoredValue(firstOfBrazil));
}

TEST_F(WeatherTabModelTest, ACountryWithoutPlacesLeavesTheListsEmptyAndTheCodeAsItWas) {
  ShowWith("BRXX0953", "c");
  ASSERT_EQ(view_.Shown(DialogList::Country), "Brazil");
  // Zambia has no places, so City and the code list are empty and WeatherCode stays "BRXX0953".
  // That unchanged code is what finds Brazil and Ananas again at the next showing.
  Pick(DialogList::Country, view_.PositionOf(DialogList::Country, "Zambia"));
  EXPECT_TRUE(view_.entries[DialogList::City].empty());
  EXPECT_EQ(view_.Shown(DialogList::City), "(none)");
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(Code(), "BRXX0953");
  // Showing the tab again finds Brazil through the unchanged code.
  model_.Weather().TabSheet2Show();
  EXPECT_EQ(view_.Shown(DialogList::Country), "Brazil");
  EXPECT_EQ(view_.Shown(DialogList::City), "Ananas");
}

TEST_F(WeatherTabModelTest, PlaceAndUnitPicksSetTheWorkingValues) {
  ShowWith("20001", "f");
  const int brockton = view_.PositionOf(DialogList::City, "Brockton, MA");
  const int abbeville = view_.PositionOf(DialogList::City, "Abbeville, LA");
  ASSERT_GE(brockton, 0);
  ASSERT_GE(abbeville, 0);
  Pick(DialogList::City, abbeville);
  EXPECT_EQ(Code(), Codes()[static_cast<std::size_t>(abbeville)]);
  Pick(DialogList::City, brockton);
  EXPECT_EQ(Code(), "02301");
  const struct {
    int position;
    const char* unit;
  } units[] = {{1, "c"}, {0, "f"}, {1, "c"}};
  for (const auto& u : units) {
    Pick(DialogList::Units, u.position);
    EXPECT_EQ(model_.Values().TDegree, u.unit);
  }
}

TEST_F(WeatherTabModelTest, ShowingAgainFindsTheChoiceThroughTheCodeAndSelectsFromCodeOnly) {
  ShowWith("20001", "C");
  // Abington, MA carries the same code as Brockton, MA ("02301"), so the next showing selects
  // Brockton, the later of the two; Units 1 sets TDegree to "c".
  Pick(DialogList::City, view_.PositionOf(DialogList::City, "Abington, MA"));
  Pick(DialogList::Units, 1);
  EXPECT_EQ(Code(), "02301");
  view_.calls.Clear();
  model_.Weather().TabSheet2Show();
  EXPECT_EQ(view_.Shown(DialogList::Country), "USA");
  EXPECT_EQ(view_.Shown(DialogList::City), "Brockton, MA") << "the last place with the shared code";
  EXPECT_EQ(view_.Selected(DialogList::Units), 1);
  EXPECT_EQ(Code(), "02301");
  // The lists are filled before anything in them is selected, the country's before the places'.
  const std::vector<std::string> calls = view_.calls.Calls();
  // Exactly five calls: Country filled and selected, City filled and selected, then Units
  // selected; the model never fills the Units list.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].rfind("view.SetEntries(Country [Afghanistan|", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1], "view.Select(Country " + std::to_string(view_.PositionOf(DialogList::Country, "USA")) + ")");
  EXPECT_EQ(calls[2].rfind("view.SetEntries(City [", 0), 0u) << calls[2];
  EXPECT_EQ(calls[3].rfind("view.Select(City ", 0), 0u) << calls[3];
  EXPECT_EQ(calls[4], "view.Select(Units 1)");
  model_.BTOKClick();
  EXPECT_EQ(file_.Load().at("WeatherCode"), StoredValue(std::string("02301")));
  EXPECT_EQ(file_.Load().at("TDegree"), StoredValue(std::string("c")));
}

}  // namespace
