#include "gadgets/LineLayout.h"

#include <algorithm>
#include <limits>

#include "platform/TextEngine.h"

namespace gadgets {
namespace {

// Bytes between two marks: a frame walks at most about this many characters left of the band.
constexpr std::size_t kStretch = 128;
// Widths are counted up to here, so that adding a band's width to a line's cannot overflow. (A
// feed's body is at most a few MiB, a line of it far narrower.)
constexpr long long kWidest = std::numeric_limits<int>::max() / 2;

}  // namespace

void LineLayout::Measure(HDC dc, HFONT font, const std::shared_ptr<const std::string>& line) {
  if (line == line_ && font == font_) return;
  line_ = line;
  font_ = font;
  marks_.clear();
  width_ = 0;
  TEXTMETRICA metrics;
  reach_ = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 0;
  if (line_ == nullptr) return;
  const std::string& text = *line_;
  long long width = 0;
  std::size_t position = 0;
  while (position < text.size()) {
    marks_.push_back(Start{position, static_cast<int>(width)});
    // A stretch ends between two characters as the whole line is decoded, so it decodes as
    // that part of the line does, and the stretches' widths add up to the line's.
    std::size_t end = position;
    while (end < text.size() && end - position < kStretch) platform::TextEngine::NextCharacter(text, end);
    SIZE size;
    if (GetTextExtentPoint32A(dc, text.data() + position, static_cast<int>(end - position), &size)) {
      width = std::min(width + size.cx, kWidest);
    }
    position = end;
  }
  width_ = static_cast<int>(width);
}

LineLayout::Start LineLayout::FirstVisible(int origin, int left) const {
  // Marks stand at rising pen positions: take the last one far enough left of `left` that the
  // glyphs before it cannot reach it.
  const long long limit = static_cast<long long>(left) - origin - reach_;
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), limit,
                                      [](long long x, const Start& mark) { return x < mark.x; });
  return after == marks_.begin() ? Start{} : *std::prev(after);
}

}  // namespace gadgets
