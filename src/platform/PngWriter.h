#pragma once
// Writes 0x00RRGGBB pixels as an RGB PNG file (frame dumps and contact sheets).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

bool WritePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height,
              std::string& error);

}  // namespace platform
