// Checks the embedded country, place and coordinate tables byte by byte: the record layouts the
// Weather tab reads in place, the order its lists show, and the rows stored settings refer to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "LocationRecords.h"
#include "platform/Resources.h"

namespace places_test {
namespace {

// These are the row counts the tables must hold. With the header's record sizes, the countries
// resource must be 221 × 44 = 9724 bytes, the places 23924 × 56 = 1339744 bytes and the
// coordinates 23924 × 16 = 382784 bytes.
constexpr std::size_t kCountryCount = 221;
constexpr std::size_t kPlaceCount = 23924;

// ---------------------------------------------------------------------------------------------
// The reader itself, on small hand-made records.

struct TextFieldCase {
  const char* label;
  std::vector<std::uint8_t> bytes;
  // nullopt marks a field the reader must reject, whereas an empty string is a valid, empty text.
  std::optional<std::string> expected;
};

// Each case pins one rule of ReadTextField, and the label names the failing case in the test
// output.
TEST(LocationRecordReader, TextFieldsMustBeTerminatedAndZeroPadded) {
  const std::vector<TextFieldCase> cases = {
      {"padded", {'U', 'S', 'A', 0, 0, 0}, "USA"},
      {"exactly one zero", {'U', 'S', 'A', 0}, "USA"},
      {"empty", {0, 0, 0}, ""},
      {"no terminator", {'U', 'S', 'A', 'X'}, std::nullopt},
      {"junk after the terminator", {'U', 'S', 0, 'A', 0}, std::nullopt},
      {"byte above ASCII", {'S', 0xe3, 'o', 0}, std::nullopt},
      {"control byte", {'A', '\t', 'B', 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTextField(c.bytes), c.expected) << c.label;
  }
}

// The bytes are listed lowest first: 0xd2 in the first byte is 210, while 0x01 in the last byte is
// 1 << 24, which a big-endian reader would read as 1.
TEST(LocationRecordReader, NumbersAreLittleEndian) {
  const std::array<std::uint8_t, 4> minusTwo = {0xfe, 0xff, 0xff, 0xff};
  const std::array<std::uint8_t, 4> twoTen = {0xd2, 0x00, 0x00, 0x00};
  const std::array<std::uint8_t, 4> bigFirstByte = {0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(ReadInt32LE(minusTwo), -2);
  EXPECT_EQ(ReadInt32LE(twoTen), 210);
  EXPECT_EQ(ReadInt32LE(bigFirstByte), 1 << 24);
  // -17.5 is 0xC031800000000000.
  const std::array<std::uint8_t, 8> minusSeventeenAndAHalf = {0, 0, 0, 0, 0, 0x80, 0x31, 0xc0};
  EXPECT_EQ(ReadDoubleLE(minusSeventeenAndAHalf), -17.5);
}

// "Uruguay" sorts before "USA" because 'r' < 's' once case is ignored, even though 'S' < 'r' in
// plain byte order. '/' (0x2f) sorts below 'a', so "Bost/Laskar" comes before "Bostan".
TEST(LocationRecordReader, NameOrderIgnoresCaseOnly) {
  EXPECT_LT(CompareNoCase("Uruguay", "USA"), 0);
  EXPECT_GT(CompareNoCase("USA", "Uruguay"), 0);
  EXPECT_EQ(CompareNoCase("london", "London"), 0);
  EXPECT_LT(CompareNoCase("Congo", "Congo, Democratic Republic of the"), 0);
  EXPECT_LT(CompareNoCase("Bost/Laskar", "Bostan"), 0);
}

// ---------------------------------------------------------------------------------------------
// The embedded tables.

class PlaceTablesTest : public ::testing::Test {
 protected:
  const std::vector<CountryRow>& Countries() const { return tables_.countries; }
  const std::vector<PlaceRow>& Places() const { return tables_.places; }

  // Finds a country by exact name and returns -1 when none has it; -1 then matches no place's
  // country.
  int CountryIndex(const std::string& name) const {
    const auto& countries = Countries();
    const auto it = std::find_if(countries.begin(), countries.end(),
                                 [&](const CountryRow& c) { return c.name == name; });
    return it == countries.end() ? -1 : static_cast<int>(it - countries.begin());
  }

  // Copies the places of one country, keeping their table order.
  std::vector<PlaceRow> RunOf(int country) const {
    std::vector<PlaceRow> run;
    for (const auto& place : Places()) {
      if (place.country == country) run.push_back(place);
    }
    return run;
  }

  // Every country starts at zero, so a country without places still appears with length 0; a place
  // whose country index is out of range would add an extra key.
  std::map<int, std::size_t> RunLengths() const {
    std::map<int, std::size_t> lengths;
    for (std::size_t i = 0; i < Countries().size(); ++i) lengths[static_cast<int>(i)] = 0;
    for (const auto& place : Places()) ++lengths[place.country];
    return lengths;
  }

 private:
  // gtest builds a fresh fixture for each test, so the tables are decoded anew every time.
  LocationTables tables_ = LoadLocationTables();
};

// The raw resource sizes are checked as well as the decoded counts, because the loader silently
// drops a trailing partial record and only the byte sizes reveal one.
TEST_F(PlaceTablesTest, TablesHaveTheirRecordSizesAndRowCounts) {
  EXPECT_EQ(platform::FindResource("LocationCountries").size(), kCountryCount * kCountryRecordSize);
  EXPECT_EQ(platform::FindResource("LocationPlaces").size(), kPlaceCount * kPlaceRecordSize);
  EXPECT_EQ(platform::FindResource("LocationCoords").size(), kPlaceCount * kCoordRecordSize);
  EXPECT_EQ(Countries().size(), kCountryCount);
  EXPECT_EQ(Places().size(), kPlaceCount);
}

// The raw bytes are read again here instead of the decoded rows, because the loader turns a
// malformed field into an empty string and would hide whether a field was malformed or merely
// empty.
TEST_F(PlaceTablesTest, EveryTextFieldIsZeroTerminatedAndZeroPadded) {
  struct Field {
    const char* table;
    std::size_t recordSize;
    std::size_t offset;
    std::size_t width;
  };
  const std::vector<Field> fields = {
      {"LocationCountries", kCountryRecordSize, 0, kNameFieldSize},
      {"LocationPlaces", kPlaceRecordSize, 0, kNameFieldSize},
      {"LocationPlaces", kPlaceRecordSize, kNameFieldSize, kCodeFieldSize},
  };
  for (const auto& field : fields) {
    const auto bytes = platform::FindResource(field.table);
    ASSERT_FALSE(bytes.empty()) << field.table;
    std::size_t bad = 0;
    std::optional<std::size_t> firstBad;
    for (std::size_t at = 0; at + field.recordSize <= bytes.size(); at += field.recordSize) {
      const auto text = ReadTextField(bytes.subspan(at + field.offset, field.width));
      // An empty text counts as bad too, so every name and code must be present.
      if (!text || text->empty()) {
        ++bad;
        // Only the first bad row's index is kept for the message, while bad counts them all.
        if (!firstBad) firstBad = at / field.recordSize;
      }
    }
    EXPECT_EQ(bad, 0u) << field.table << " field at " << field.offset << ", first bad row "
                       << firstBad.value_or(0);
  }
}

// Each country record must store its own position, and each place's country must lie in [0, 221).
TEST_F(PlaceTablesTest, IndicesPointWhereTheyShould) {
  for (std::size_t i = 0; i < Countries().size(); ++i) {
    EXPECT_EQ(Countries()[i].ownIndex, static_cast<std::int32_t>(i)) << Countries()[i].name;
  }
  for (std::size_t i = 0; i < Places().size(); ++i) {
    // ASSERT ends the test at the first out-of-range row, so one broken table gives one failure
    // instead of thousands.
    ASSERT_GE(Places()[i].country, 0) << "row " << i;
    ASSERT_LT(Places()[i].country, static_cast<std::int32_t>(kCountryCount)) << "row " << i;
  }
}

// The names must strictly increase under CompareNoCase, which also rules out two country names
// that are equal once case is ignored.
TEST_F(PlaceTablesTest, CountriesStandInCaseInsensitiveOrder) {
  const auto& countries = Countries();
  ASSERT_EQ(countries.size(), kCountryCount);
  for (std::size_t i = 1; i < countries.size(); ++i) {
    EXPECT_LT(CompareNoCase(countries[i - 1].name, countries[i].name), 0)
        << countries[i - 1].name << " before " << countries[i].name;
  }
  // Uruguay before USA is the pair where case-blind and plain byte order disagree. The next check
  // keeps the comparison from passing only because a missing Uruguay gives -1.
  EXPECT_LT(CountryIndex("Uruguay"), CountryIndex("USA"));
  EXPECT_NE(CountryIndex("Uruguay"), -1);
}

// These pins are the indices the rest of the file relies on: the last place's country, 220, must
// be Zimbabwe, and USA sits at 210.
TEST_F(PlaceTablesTest, CountriesSitAtTheirFixedIndices) {
  const std::vector<std::pair<std::string, int>> fixed = {
      {"Afghanistan", 0}, {"Brazil", 29}, {"USA", 210}, {"Zambia", 219}, {"Zimbabwe", 220},
  };
  for (const auto& [name, index] : fixed) {
    ASSERT_LT(static_cast<std::size_t>(index), Countries().size());
    EXPECT_EQ(Countries()[index].name, name);
  }
}

// A 38-character name leaves two bytes of the 40-byte field, so the terminator still fits.
// Requiring exactly one name of that length means a second near-limit name would show up here.
TEST_F(PlaceTablesTest, LongestCountryNameIsMacedonias) {
  const auto longest = std::max_element(
      Countries().begin(), Countries().end(),
      [](const CountryRow& a, const CountryRow& b) { return a.name.size() < b.name.size(); });
  ASSERT_NE(longest, Countries().end());
  EXPECT_EQ(longest->name, "Macedonia, Former Yugoslav Republic of");
  EXPECT_EQ(longest->name.size(), 38u);
  const auto ofThatLength = std::count_if(Countries().begin(), Countries().end(),
                                          [](const CountryRow& c) { return c.name.size() == 38; });
  EXPECT_EQ(ofThatLength, 1);
}

// Country indices never decrease down the table, and within one country the names strictly
// increase case-blind, so no name repeats inside a country.
TEST_F(PlaceTablesTest, PlacesAreGroupedByCountryAndSortedByNameWithoutCase) {
  const auto& places = Places();
  for (std::size_t i = 1; i < places.size(); ++i) {
    const auto& previous = places[i - 1];
    const auto& current = places[i];
    ASSERT_LE(previous.country, current.country) << "row " << i << " " << current.name;
    if (previous.country == current.country) {
      EXPECT_LT(CompareNoCase(previous.name, current.name), 0)
          << "row " << i << ": " << previous.name << " before " << current.name;
    }
  }
}

TEST_F(PlaceTablesTest, NamesAvoidCharactersThatSortDifferentlyUnderCaseFolding) {
  // These sit between 'Z' and 'a': folding to upper or to lower case would order them apart.
  const std::string unsafe = "[\\]^_`";
  std::size_t longest = 0;
  for (const auto& place : Places()) {
    EXPECT_EQ(place.name.find_first_of(unsafe), std::string::npos) << place.name;
    // Names must be non-empty and carry no leading or trailing space.
    EXPECT_FALSE(place.name.empty());
    EXPECT_NE(place.name.front(), ' ') << place.name;
    EXPECT_NE(place.name.back(), ' ') << place.name;
    longest = std::max(longest, place.name.size());
  }
  for (const auto& country : Countries()) {
    EXPECT_EQ(country.name.find_first_of(unsafe), std::string::npos) << country.name;
  }
  // The longest place name has 36 characters, four bytes under the 40-byte field.
  EXPECT_EQ(longest, 36u);
}

// Per-country counts from RunLengths are checked by name for the five largest runs and for Zambia,
// which has none.
TEST_F(PlaceTablesTest, RunLengthsMatchTheDirectory) {
  const auto lengths = RunLengths();
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"Germany", 6378}, {"Brazil", 3538}, {"USA", 2414}, {"Mexico", 2321},
      {"United Kingdom", 1989}, {"Zambia", 0},
  };
  for (const auto& [name, count] : expected) {
    const int index = CountryIndex(name);
    ASSERT_NE(index, -1) << name;
    EXPECT_EQ(lengths.at(index), count) << name;
  }

  std::vector<std::pair<std::size_t, int>> bySize;
  // The pairs are (length, country), so sorting orders by length first, with the country index
  // breaking ties.
  for (const auto& [country, length] : lengths) bySize.emplace_back(length, country);
  // Sorting through reverse iterators gives descending order, so the largest run comes first.
  std::sort(bySize.rbegin(), bySize.rend());
  const std::vector<std::string> largest = {"Germany", "Brazil", "USA", "Mexico", "United Kingdom"};
  for (std::size_t i = 0; i < largest.size(); ++i) {
    EXPECT_EQ(Countries()[bySize[i].second].name, largest[i]) << "largest run #" << i + 1;
  }
  // The sixth-largest run must be strictly below the fifth (1989), so the top five are not decided
  // by a tie.
  EXPECT_LT(bySize[largest.size()].first, 1989u);

  std::vector<std::string> empty;
  std::size_t singles = 0;
  for (const auto& [country, length] : lengths) {
    if (length == 0) empty.push_back(Countries()[country].name);
    if (length == 1) ++singles;
  }
  // Zambia is the only country with no places, and exactly 36 countries have one place each.
  EXPECT_EQ(empty, std::vector<std::string>{"Zambia"});
  EXPECT_EQ(singles, 36u);
}

// The test checks the first and last rows plus a few named rows; the 02301 pair shows one code
// held by two different US places.
TEST_F(PlaceTablesTest, TellingRowsAreInPlace) {
  const auto& places = Places();
  ASSERT_EQ(places.size(), kPlaceCount);
  EXPECT_EQ(places.front().name, "Bost/Laskar");
  EXPECT_EQ(places.front().code, "AFXX0005");
  EXPECT_EQ(places.front().country, 0);
  EXPECT_EQ(places.back().name, "Victoria Falls");
  EXPECT_EQ(places.back().code, "ZIXX0007");
  EXPECT_EQ(places.back().country, 220);

  struct Expected {
    std::string name;
    std::string code;
    std::string country;
  };
  const std::vector<Expected> rows = {
      {"Ananas", "BRXX0953", "Brazil"},
      {"Washington, DC", "20001", "USA"},
      {"Abington, MA", "02301", "USA"},
      {"Brockton, MA", "02301", "USA"},
  };
  for (const auto& row : rows) {
    const auto matches = std::count_if(places.begin(), places.end(), [&](const PlaceRow& p) {
      // Each name-code-country triple must occur exactly once in the whole table.
      return p.name == row.name && p.code == row.code && p.country == CountryIndex(row.country);
    });
    EXPECT_EQ(matches, 1) << row.name;
  }
  const auto usa = RunOf(CountryIndex("USA"));
  EXPECT_TRUE(std::any_of(usa.begin(), usa.end(), [](const PlaceRow& p) { return p.name == "Abbeville, LA"; }));
}

// "London" occurs once in each of the two countries: names may repeat across countries but not
// within one.
TEST_F(PlaceTablesTest, TheSameNameMayStandInSeveralCountries) {
  for (const std::string country : {"Canada", "United Kingdom"}) {
    const auto run = RunOf(CountryIndex(country));
    EXPECT_EQ(std::count_if(run.begin(), run.end(), [](const PlaceRow& p) { return p.name == "London"; }), 1)
        << country;
  }
}

// What the Weather tab shows for a stored code: the country of the first row holding it, and
// within that country the last row holding it.
struct Selection {
  // The country stays -1 while no row holds the code, and the place name then stays empty.
  int country = -1;
  std::string place;
};

// The first pass fixes the country from the first row holding the code. The second pass keeps
// overwriting the place, so the last matching row in that country wins. For 02301, "Abington, MA"
// sorts before "Brockton, MA", so Brockton is selected.
Selection SelectionFor(const std::vector<PlaceRow>& places, const std::string& code) {
  Selection selection;
  for (const auto& place : places) {
    if (place.code == code) {
      selection.country = place.country;
      break;
    }
  }
  for (const auto& place : places) {
    if (place.country == selection.country && place.code == code) selection.place = place.name;
  }
  return selection;
}

TEST_F(PlaceTablesTest, StoredCodesLeadToTheirPlaces) {
  struct Case {
    std::string code;
    std::string country;
    std::string place;
  };
  const std::vector<Case> cases = {
      {"20001", "USA", "Washington, DC"},
      {"02301", "USA", "Brockton, MA"},
      {"BRXX0953", "Brazil", "Ananas"},
      {"AFXX0005", "Afghanistan", "Bost/Laskar"},
      {"ZIXX0007", "Zimbabwe", "Victoria Falls"},
  };
  for (const auto& c : cases) {
    const auto selection = SelectionFor(Places(), c.code);
    // The assertion keeps -1 from being used as an index into Countries() below.
    ASSERT_NE(selection.country, -1) << c.code;
    EXPECT_EQ(Countries()[selection.country].name, c.country) << c.code;
    EXPECT_EQ(selection.place, c.place) << c.code;
  }
  // Unknown and empty codes give -1; no row holds an empty code, as the text-field test requires.
  EXPECT_EQ(SelectionFor(Places(), "QQXX9999").country, -1);
  EXPECT_EQ(SelectionFor(Places(), "").country, -1);
}

// Every code must match one of two patterns, and the pattern decides the country: letter codes
// never belong to the USA, and five-digit codes always do. Since 21510 + 2414 = 23924 and the USA
// run is 2414 long, every row matches a pattern and every US place has a five-digit code.
TEST_F(PlaceTablesTest, CodesAreFourLettersAndFourDigitsOrUsZipCodes) {
  const std::regex letterCode("[A-Z]{4}[0-9]{4}");
  const std::regex zipCode("[0-9]{5}");
  const int usa = CountryIndex("USA");
  std::size_t letterCodes = 0;
  std::size_t xxCodes = 0;
  std::size_t zipCodes = 0;
  for (const auto& place : Places()) {
    if (std::regex_match(place.code, letterCode)) {
      ++letterCodes;
      // This counts letter codes whose third and fourth characters are "XX".
      if (place.code.compare(2, 2, "XX") == 0) ++xxCodes;
      EXPECT_NE(place.country, usa) << place.name;
    } else if (std::regex_match(place.code, zipCode)) {
      ++zipCodes;
      EXPECT_EQ(place.country, usa) << place.name << " " << place.code;
    } else {
      ADD_FAILURE() << place.name << " has code \"" << place.code << "\"";
    }
  }
  EXPECT_EQ(letterCodes, 21510u);
  EXPECT_EQ(xxCodes, 17793u);
  EXPECT_EQ(zipCodes, 2414u);
}

// Rows are grouped by code. Any code held by more than one row must be five digits long, be held
// by at most three rows, and belong to a single country.
TEST_F(PlaceTablesTest, OnlyUsZipCodesAreShared) {
  std::map<std::string, std::vector<const PlaceRow*>> holders;
  for (const auto& place : Places()) holders[place.code].push_back(&place);
  std::size_t sharedZipCodes = 0;
  for (const auto& [code, rows] : holders) {
    if (rows.size() == 1) continue;
    // Length five identifies a five-digit code here because the previous test holds every other
    // code to eight characters.
    const bool isZip = code.size() == 5;
    EXPECT_TRUE(isZip) << code << " is held by " << rows.size() << " rows";
    EXPECT_LE(rows.size(), 3u) << code;
    std::set<int> countries;
    for (const auto* row : rows) countries.insert(row->country);
    EXPECT_EQ(countries.size(), 1u) << code << " spans countries";
    if (isZip) ++sharedZipCodes;
  }
  EXPECT_EQ(sharedZipCodes, 347u);
}

// Positions must be finite, with latitude within [-90, 90] and longitude within [-180, 180].
TEST_F(PlaceTablesTest, CoordinatesAreOnTheGlobe) {
  for (const auto& place : Places()) {
    ASSERT_TRUE(std::isfinite(place.latitude) && std::isfinite(place.longitude)) << place.name;
    EXPECT_GE(place.latitude, -90.0) << place.name;
    EXPECT_LE(place.latitude, 90.0) << place.name;
    EXPECT_GE(place.longitude, -180.0) << place.name;
    EXPECT_LE(place.longitude, 180.0) << place.name;
    // Both zero is how a missing position usually shows.
    EXPECT_FALSE(place.latitude == 0.0 && place.longitude == 0.0) << place.name;
  }
}

// The side table runs in the same row order as the places: a shifted or reordered table puts
// towns in the wrong country.
TEST_F(PlaceTablesTest, CoordinatesBelongToTheirRows) {
  struct Known {
    std::string name;
    std::string country;
    double latitude;
    double longitude;
  };
  // Each known place is looked up inside its own country's run and must be within 0.5 degrees of
  // the listed position in both latitude and longitude.
  const std::vector<Known> known = {
      {"Washington, DC", "USA", 38.9, -77.0},     {"Brockton, MA", "USA", 42.1, -71.0},
      {"London", "United Kingdom", 51.5, -0.1},   {"London", "Canada", 43.0, -81.2},
      {"Victoria Falls", "Zimbabwe", -17.9, 25.8}, {"Ananas", "Brazil", -6.4, -48.1},
      {"Bost/Laskar", "Afghanistan", 31.6, 64.4},
  };
  for (const auto& k : known) {
    const auto run = RunOf(CountryIndex(k.country));
    const auto it = std::find_if(run.begin(), run.end(), [&](const PlaceRow& p) { return p.name == k.name; });
    ASSERT_NE(it, run.end()) << k.name;
    EXPECT_NEAR(it->latitude, k.latitude, 0.5) << k.name;
    EXPECT_NEAR(it->longitude, k.longitude, 0.5) << k.name;
  }

  struct Box {
    std::string country;
    double south, north, west, east;
  };
  // These are bounding boxes in degrees, and every place of each country must fall inside its box.
  const std::vector<Box> boxes = {
      {"Germany", 47.2, 55.1, 5.8, 15.1},      {"Brazil", -33.8, 5.3, -74.0, -32.3},
      {"USA", 18.9, 71.5, -180.0, -66.9},      {"Mexico", 14.5, 32.8, -118.5, -86.7},
      {"United Kingdom", 49.8, 60.9, -8.7, 1.8}, {"Switzerland", 45.8, 47.9, 5.9, 10.5},
  };
  for (const auto& box : boxes) {
    const auto run = RunOf(CountryIndex(box.country));
    // A box check on an empty run would pass without testing anything, hence this assertion.
    ASSERT_FALSE(run.empty()) << box.country;
    std::size_t outside = 0;
    for (const auto& place : run) {
      if (place.latitude < box.south || place.latitude > box.north || place.longitude < box.west ||
          place.longitude > box.east) {
        ++outside;
      }
    }
    EXPECT_EQ(outside, 0u) << box.country;
  }
}

}  // namespace
}  // namespace places_test
