#pragma once
// The master volume of the program's own sound output, on the mixer's scale 0 to 65535. It
// changes only what this program plays, never the system-wide volume.
#include <cstdint>

namespace platform {

class MasterVolume {
 public:
  virtual ~MasterVolume() = default;
  // False when there is no sound device to set.
  virtual bool SetMasterVolume(std::uint32_t level) = 0;
};

}  // namespace platform
