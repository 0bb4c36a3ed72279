#pragma once
// The built-in place table (56-byte rows: name, location code, country index) with its side
// table of coordinates (per row: latitude and longitude as little-endian 64-bit floats), read
// where the bytes lie.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace weather {

struct Place {
  std::string name;
  double latitude = 0;
  double longitude = 0;
};

class PlaceTable {
 public:
  static constexpr std::size_t kRowSize = 56;
  static constexpr std::size_t kCoordinateRowSize = 16;

  // Throws std::invalid_argument when the two tables do not fit together.
  PlaceTable(std::span<const std::uint8_t> places, std::span<const std::uint8_t> coordinates);

  // The first row whose code is exactly `code`.
  std::optional<Place> Find(std::string_view code) const;

  std::size_t Rows() const { return places_.size() / kRowSize; }

 private:
  std::span<const std::uint8_t> places_;
  std::span<const std::uint8_t> coordinates_;
};

}  // namespace weather
