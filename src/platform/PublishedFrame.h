#pragma once
// The newest frame that the engine's thread presented, kept for the main thread to show, and the
// software brightness ramp applied when it is shown or copied. Not locked by itself: its owner
// guards it with the lock that also covers the owner's own showing state.
#include <cstdint>
#include <vector>

#include "platform/SoftwareGamma.h"

namespace platform {

struct PublishedFrame {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  bool present = false;  // a frame arrived since Reset
  SoftwareGamma gamma;

  // A black frame of the mode's size, not yet shown.
  void Reset(int newWidth, int newHeight);
  // Copies the presented rows.
  void Store(const std::uint32_t* source, int newWidth, int newHeight, int pitch);
  // The frame as shown (brightness applied); false before the first frame.
  bool CopyShown(std::vector<std::uint32_t>& out, int& outWidth, int& outHeight) const;
  bool Showable() const { return present && width > 0 && height > 0; }
};

}  // namespace platform
