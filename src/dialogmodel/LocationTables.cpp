/*
 * Reads country names and place records straight out of fixed-size byte tables without copying
 * them. Each row is a subspan at row × record size, and TextField and Int32LE decode its fields.
 */
#include "dialogmodel/LocationTables.h"

#include <algorithm>

#include "platform/Resources.h"

namespace dialog {
namespace {

constexpr std::size_t kNameSize = 40;
constexpr std::size_t kCodeSize = 12;
// 52: the country index follows the name and the code.
constexpr std::size_t kCountryIndexOffset = kNameSize + kCodeSize;

std::string_view TextField(std::span<const std::uint8_t> field) {
  // Takes the bytes up to the first zero, or the whole field when there is none; a 12-byte code
  // with no zero gives 12 characters.
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

std::int32_t Int32LE(std::span<const std::uint8_t> bytes) {
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                              static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  // Bytes 03 00 00 00 give 3, and FF FF FF FF give -1 through the cast.
  return static_cast<std::int32_t>(value);
}

}  // namespace

LocationTables::LocationTables(std::span<const std::uint8_t> countries, std::span<const std::uint8_t> places)
    : countries_(countries), places_(places) {}

LocationTables LocationTables::Embedded() {
  return LocationTables(platform::FindResource("LocationCountries"), platform::FindResource("LocationPlaces"));
}

std::string_view LocationTables::CountryName(std::size_t row) const {
  // Checked first, since a subspan past the end would be out of range.
  if (row >= CountryCount()) return {};
  return TextField(countries_.subspan(row * kCountryRecordSize, kNameSize));
}

PlaceRecord LocationTables::Place(std::size_t row) const {
  if (row >= PlaceCount()) return {};
  const auto record = places_.subspan(row * kPlaceRecordSize, kPlaceRecordSize);
  // Row 2 starts at byte 112; its code starts at 152 and its country index at 164.
  return {TextField(record.first(kNameSize)), TextField(record.subspan(kNameSize, kCodeSize)),
          Int32LE(record.subspan(kCountryIndexOffset, 4))};
}

}  // namespace dialog
