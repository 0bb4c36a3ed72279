#pragma once
// Reads the embedded location tables straight from their bytes, independently of the code that
// generates them, so the tests can check the layout the dialog will read in place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace places_test {

inline constexpr std::size_t kCountryRecordSize = 44;
inline constexpr std::size_t kPlaceRecordSize = 56;
inline constexpr std::size_t kCoordRecordSize = 16;
inline constexpr std::size_t kNameFieldSize = 40;
inline constexpr std::size_t kCodeFieldSize = 12;

std::int32_t ReadInt32LE(std::span<const std::uint8_t> bytes);
double ReadDoubleLE(std::span<const std::uint8_t> bytes);

// The text of a fixed-width field: the printable ASCII bytes before the first zero, or nothing
// when the field has no zero, holds other bytes, or has anything but zeros after the text.
std::optional<std::string> ReadTextField(std::span<const std::uint8_t> field);

// Byte order without regard to ASCII case, the order of the lists.
int CompareNoCase(std::string_view a, std::string_view b);

struct CountryRow {
  std::string name;
  std::int32_t ownIndex = 0;
};

struct PlaceRow {
  std::string name;
  std::string code;
  std::int32_t country = 0;
  double latitude = 0;
  double longitude = 0;
};

struct LocationTables {
  std::vector<CountryRow> countries;
  std::vector<PlaceRow> places;
};

// Decodes the three embedded tables; rows whose text fields are malformed get empty texts.
LocationTables LoadLocationTables();

}  // namespace places_test
