#pragma once
// A line of text measured once in a font: its width, and where the pen stands at the start of
// every stretch of it, so that drawing the part of a long line that shows in a narrow band
// starts near the band instead of at the line's start.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

namespace gadgets {

class LineLayout {
 public:
  // Where to start drawing: the byte of the line and the pen's distance from the line's start.
  struct Start {
    std::size_t position = 0;
    int x = 0;
  };

  // Measures `line` in `font`, which is selected into `dc`, unless they are the line and font
  // measured last. The layout keeps the line, so a new line is never taken for the old one.
  void Measure(HDC dc, HFONT font, const std::shared_ptr<const std::string>& line);

  // The width of the measured line in pixels.
  int Width() const { return width_; }

  // The latest start from which drawing the line with its start at `origin` still shows every
  // pixel right of `left`: no glyph before it reaches that far.
  Start FirstVisible(int origin, int left) const;

 private:
  std::shared_ptr<const std::string> line_;
  HFONT font_ = nullptr;
  int width_ = 0;
  int reach_ = 0;             // how far a glyph's ink may stand right of its pen position
  std::vector<Start> marks_;  // in the order of the line, the first at its start
};

}  // namespace gadgets
