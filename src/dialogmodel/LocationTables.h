#pragma once
// The built-in country and place tables, read where they lie in the program image. Rows are
// fixed-size records; a table whose size is not a whole number of rows counts its whole rows
// only, and a text field without its terminating zero ends at the field's width.
//
// Country record, 44 bytes: name (40, zero-terminated), own index (int32, unused here).
// Place record, 56 bytes: name (40), location code (12), country index (int32 little-endian).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dialog {

struct PlaceRecord {
  std::string_view name;
  std::string_view code;
  std::int32_t country = -1;
};

class LocationTables {
 public:
  static constexpr std::size_t kCountryRecordSize = 44;
  static constexpr std::size_t kPlaceRecordSize = 56;

  // Over any bytes that outlive this object.
  LocationTables(std::span<const std::uint8_t> countries, std::span<const std::uint8_t> places);
  // Over the tables embedded in the program.
  static LocationTables Embedded();

  std::size_t CountryCount() const { return countries_.size() / kCountryRecordSize; }
  std::size_t PlaceCount() const { return places_.size() / kPlaceRecordSize; }

  // Empty for a row past the end.
  std::string_view CountryName(std::size_t row) const;
  // An empty record with country -1 for a row past the end.
  PlaceRecord Place(std::size_t row) const;

 private:
  std::span<const std::uint8_t> countries_;
  std::span<const std::uint8_t> places_;
};

}  // namespace dialog
