#pragma once
// What the screen shows now, read back through GDI, for the tests of the presenter.
#include <cstdint>
#include <vector>

namespace win32_test {

struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

ScreenPixels ReadScreen();

}  // namespace win32_test
