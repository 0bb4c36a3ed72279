#include "controlrules/FaderMapping.h"

#include <algorithm>
#include <cstdint>

namespace widgets {

FaderDragResult FaderValueAt(int x, int groundWidth, int knobWidth) {
  const int travel = groundWidth - knobWidth;
  if (travel <= 0) return {};
  // 64-bit so that a pointer far off the control cannot overflow the product.
  const std::int64_t v = (std::int64_t{x} - knobWidth / 2) * kFaderMaximum / travel;
  return {true, static_cast<int>(std::clamp<std::int64_t>(v, kFaderMinimum, kFaderMaximum))};
}

int FaderKnobLeft(int width, int knobWidth, int value) {
  return static_cast<int>((std::int64_t{width} - knobWidth) * value / kFaderMaximum);
}

int FaderKnobTop(int height, int knobHeight) { return height / 2 - knobHeight / 2 - 1; }

}  // namespace widgets
