/*
 * Reads place rows and their coordinates where the bytes lie: a linear search compares each row's
 * code field, and a match decodes the row's name and the two doubles at the same row index of the
 * coordinate table.
 */
#include "weather/PlaceTable.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace weather {
namespace {

// The name fills bytes 0 to 39 of a row and the code bytes 40 to 51.
constexpr std::size_t kNameSize = 40;
constexpr std::size_t kCodeSize = 12;

std::string_view ZeroTerminated(std::span<const std::uint8_t> field) {
  const auto* text = reinterpret_cast<const char*>(field.data());
  // strnlen stops at the field's size, so a field with no zero byte gives all its bytes.
  return std::string_view(text, strnlen(text, field.size()));
}

double LittleEndianDouble(const std::uint8_t* bytes) {
  std::uint64_t bits = 0;
  // Byte 0 ends lowest whatever the host's byte order.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  return std::bit_cast<double>(bits);
}

}  // namespace

PlaceTable::PlaceTable(std::span<const std::uint8_t> places, std::span<const std::uint8_t> coordinates)
    : places_(places), coordinates_(coordinates) {
  if (places.size() % kRowSize != 0 || coordinates.size() != Rows() * kCoordinateRowSize) {
    throw std::invalid_argument("the place table and its coordinates do not match");
  }
}

std::optional<Place> PlaceTable::Find(std::string_view code) const {
  for (std::size_t row = 0; row < Rows(); ++row) {
    const auto record = places_.subspan(row * kRowSize, kRowSize);
    if (ZeroTerminated(record.subspan(kNameSize, kCodeSize)) != code) continue;
    const std::uint8_t* position = coordinates_.data() + row * kCoordinateRowSize;
    return Place{std::string(ZeroTerminated(record.first(kNameSize))), LittleEndianDouble(position),
                 LittleEndianDouble(position + 8)};
  }
  return std::nullopt;
}

}  // namespace weather
