#pragma once
// A gamma ramp applied to 0x00RRGGBB pixels in software, for displays whose own ramp cannot be
// set (and for memory presenters). Level i of a channel becomes the ramp's entry i divided by
// 256, so 65535 stays full level. A ramp that changes no level costs nothing.
#include <cstdint>

#include "platform/DDraw.h"

namespace platform {

class SoftwareGamma {
 public:
  SoftwareGamma();

  void SetRamp(const DDGAMMARAMP& ramp);
  const DDGAMMARAMP& Ramp() const { return ramp_; }
  bool IsIdentity() const { return identity_; }

  // Maps `count` pixels from `from` into `to` (which may be the same row).
  void Apply(const std::uint32_t* from, std::uint32_t* to, int count) const;

  static DDGAMMARAMP IdentityRamp();

 private:
  DDGAMMARAMP ramp_{};
  std::uint8_t red_[256];
  std::uint8_t green_[256];
  std::uint8_t blue_[256];
  bool identity_ = true;
};

}  // namespace platform
