#pragma once
// Pixels for the table tests of the pixel loops: a repeatable mixture in which a colour key
// turns up alone, in runs, and beside near misses (the key with one other bit, or another top
// byte), so that every lane of a vector loop sees both outcomes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixel_pattern {

// A linear congruential generator: the same pixels on every run and every machine.
class Pattern {
 public:
  explicit Pattern(std::uint32_t seed) : state_(seed) {}

  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_;
  }

  // A pixel that is `key` about four times in ten.
  std::uint32_t NextAround(std::uint32_t key) {
    const std::uint32_t draw = Next();
    switch ((draw >> 28) % 10) {
      case 0:
      case 1:
      case 2:
      case 3: return key;
      case 4: return key ^ 0x01000000u;
      case 5: return key ^ 1u;
      default: return Next();
    }
  }

 private:
  std::uint32_t state_;
};

inline std::vector<std::uint32_t> Filled(std::size_t count, std::uint32_t seed, std::uint32_t key) {
  Pattern pattern(seed);
  std::vector<std::uint32_t> pixels(count);
  for (std::uint32_t& pixel : pixels) pixel = pattern.NextAround(key);
  return pixels;
}

}  // namespace pixel_pattern
