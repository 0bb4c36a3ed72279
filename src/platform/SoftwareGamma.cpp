/*
 * Keeps a gamma ramp as three 256-entry byte tables, each taken from the top byte of the ramp's
 * 16-bit entries, and maps 32-bit pixels through them channel by channel; SetRamp rebuilds the
 * tables and the identity flag, and Apply reads that flag to fall back to a plain copy.
 */
#include "platform/SoftwareGamma.h"

#include <algorithm>

namespace platform {

DDGAMMARAMP SoftwareGamma::IdentityRamp() {
  DDGAMMARAMP ramp{};
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 repeats the byte in both halves, so 255 gives 65535 and 128 gives 32896,
    // which SetRamp's shift turns back into 128.
    const auto level = static_cast<std::uint16_t>(i * 257);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = level;
  }
  return ramp;
}

SoftwareGamma::SoftwareGamma() { SetRamp(IdentityRamp()); }

void SoftwareGamma::SetRamp(const DDGAMMARAMP& ramp) {
  ramp_ = ramp;
  identity_ = true;
  for (int i = 0; i < 256; ++i) {
    red_[i] = static_cast<std::uint8_t>(ramp.red[i] >> 8);
    green_[i] = static_cast<std::uint8_t>(ramp.green[i] >> 8);
    blue_[i] = static_cast<std::uint8_t>(ramp.blue[i] >> 8);
    if (red_[i] != i || green_[i] != i || blue_[i] != i) identity_ = false;
  }
}

void SoftwareGamma::Apply(const std::uint32_t* from, std::uint32_t* to, int count) const {
  if (identity_) {
    if (from != to) std::copy_n(from, count, to);
    return;
  }
  // The top byte is no colour: it passes unchanged, as it does through the identity copy.
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = from[i];
    to[i] = (p & 0xFF000000u) | (static_cast<std::uint32_t>(red_[(p >> 16) & 0xFF]) << 16) |
            (static_cast<std::uint32_t>(green_[(p >> 8) & 0xFF]) << 8) | blue_[p & 0xFF];
  }
}

}  // namespace platform
