/*
 * Decodes the three embedded location tables from their raw bytes and supplies the case-blind
 * comparison the tests use for list order. The byte readers assemble numbers low byte first, and
 * the text reader accepts a fixed-width field only when it holds printable ASCII followed by zero
 * padding. LoadLocationTables walks the country and place tables in whole records. It pairs each
 * place with the coordinate record at the same row index in the separate coordinate table.
 */
#include "LocationRecords.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "platform/Resources.h"

namespace places_test {

// Assembles the four bytes low byte first: for example, fe ff ff ff gives 0xFFFFFFFE, which the
// cast turns into -2. The caller must pass at least four bytes.
std::int32_t ReadInt32LE(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return static_cast<std::int32_t>(value);
}

// Uses the same low-byte-first assembly over eight bytes; bit_cast then reinterprets the bits as a
// double without any numeric conversion.
double ReadDoubleLE(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return std::bit_cast<double>(value);
}

std::optional<std::string> ReadTextField(std::span<const std::uint8_t> field) {
  const auto terminator = std::find(field.begin(), field.end(), std::uint8_t{0});
  if (terminator == field.end()) return std::nullopt;
  // Everything from the first zero to the end must be zero, so a field such as 'U','S',0,'A',0 is
  // rejected rather than read as "US".
  if (!std::all_of(terminator, field.end(), [](std::uint8_t b) { return b == 0; })) {
    return std::nullopt;
  }
  if (!std::all_of(field.begin(), terminator, [](std::uint8_t b) { return b >= 0x20 && b <= 0x7e; })) {
    return std::nullopt;
  }
  return std::string(field.begin(), terminator);
}

// Compares the folded bytes up to the shorter length; if they all match, the shorter string sorts
// first, so "Congo" comes before "Congo, Democratic Republic of the". The cast to unsigned char
// keeps bytes above 0x7f from reaching tolower as negative values.
int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

LocationTables LoadLocationTables() {
  const auto countryBytes = platform::FindResource("LocationCountries");
  const auto placeBytes = platform::FindResource("LocationPlaces");
  const auto coordBytes = platform::FindResource("LocationCoords");

  LocationTables tables;
  // Only whole records are read, so trailing bytes short of a record are ignored and an empty span
  // gives no rows.
  for (std::size_t at = 0; at + kCountryRecordSize <= countryBytes.size(); at += kCountryRecordSize) {
    const auto record = countryBytes.subspan(at, kCountryRecordSize);
    // Malformed text becomes an empty name instead of failing the load.
    tables.countries.push_back({ReadTextField(record.first(kNameFieldSize)).value_or(""),
                                ReadInt32LE(record.subspan(kNameFieldSize, 4))});
  }
  for (std::size_t at = 0; at + kPlaceRecordSize <= placeBytes.size(); at += kPlaceRecordSize) {
    const auto record = placeBytes.subspan(at, kPlaceRecordSize);
    PlaceRow row;
    row.name = ReadTextField(record.first(kNameFieldSize)).value_or("");
    row.code = ReadTextField(record.subspan(kNameFieldSize, kCodeFieldSize)).value_or("");
    row.country = ReadInt32LE(record.subspan(kNameFieldSize + kCodeFieldSize, 4));
    // Coordinates are matched by position: place n takes the 16-byte record at n * 16, latitude
    // first, then longitude. For example, the fourth place (n = 3) reads offsets 48 and 56.
    const std::size_t coordAt = tables.places.size() * kCoordRecordSize;
    // If the coordinate table is too short, the row keeps its zero coordinates.
    if (coordAt + kCoordRecordSize <= coordBytes.size()) {
      row.latitude = ReadDoubleLE(coordBytes.subspan(coordAt, 8));
      row.longitude = ReadDoubleLE(coordBytes.subspan(coordAt + 8, 8));
    }
    tables.places.push_back(std::move(row));
  }
  return tables;
}

}  // namespace places_test
