#pragma once
// Glyphs as the text engines keep them (rendered once, then measured and drawn alike), and the
// drawing of a line of them onto 32-bit pixels. Each text engine renders glyphs its own way and
// hands them here through `glyphFor(char32_t) -> const Glyph&`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Blit.h"
#include "platform/DDraw.h"

namespace platform {

struct Glyph {
  int left = 0;     // from the pen position to the bitmap's left column
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  int advance = 0;  // whole pixels, as GDI advances
  std::vector<std::uint8_t> coverage;  // width * rows, 0 (none) to 255 (full)
};

// A font's glyphs, each rendered when first asked for and kept; ASCII without a lookup.
class GlyphCache {
 public:
  template <typename Render>
  const Glyph& Find(char32_t character, Render&& render) {
    if (character < kAscii) {
      if (!asciiLoaded_[character]) {
        ascii_[character] = render(character);
        asciiLoaded_[character] = true;
      }
      return ascii_[character];
    }
    auto found = others_.find(character);
    if (found == others_.end()) found = others_.emplace(character, render(character)).first;
    return found->second;
  }

 private:
  static constexpr char32_t kAscii = 128;
  Glyph ascii_[kAscii];
  bool asciiLoaded_[kAscii] = {};
  std::unordered_map<char32_t, Glyph> others_;
};

// The width of `text` in pixels: the sum of its glyphs' advances.
template <typename Decode, typename GlyphFor>
int MeasureGlyphs(std::string_view text, Decode&& decode, GlyphFor&& glyphFor) {
  int width = 0;
  for (std::size_t position = 0; position < text.size();) width += glyphFor(decode(text, position)).advance;
  return width;
}

// Draws `text` with its pen starting at x on `baseline`, blended in `rgb` (0x00RRGGBB), limited
// to `clip` and to the target. Glyphs wholly left of the clip are skipped without drawing, and
// drawing stops at the clip's right edge, so a long line creeping through a band costs little.
template <typename Decode, typename GlyphFor>
void DrawGlyphs(const PixelView& target, const RECT& clip, int x, int baseline, std::string_view text,
                std::uint32_t rgb, Decode&& decode, GlyphFor&& glyphFor) {
  const int clipLeft = std::max<int>(clip.left, 0);
  const int clipTop = std::max<int>(clip.top, 0);
  const int clipRight = std::min<int>(clip.right, target.width);
  const int clipBottom = std::min<int>(clip.bottom, target.height);
  if (clipLeft >= clipRight || clipTop >= clipBottom) return;
  const int red = (rgb >> 16) & 0xFF;
  const int green = (rgb >> 8) & 0xFF;
  const int blue = rgb & 0xFF;
  int pen = x;
  for (std::size_t position = 0; position < text.size() && pen < clipRight;) {
    const Glyph& glyph = glyphFor(decode(text, position));
    const int left = pen + glyph.left;
    const int top = baseline - glyph.top;
    pen += glyph.advance;
    if (left + glyph.width <= clipLeft) continue;
    const int fromColumn = std::max(0, clipLeft - left);
    const int toColumn = std::min(glyph.width, clipRight - left);
    const int fromRow = std::max(0, clipTop - top);
    const int toRow = std::min(glyph.rows, clipBottom - top);
    for (int row = fromRow; row < toRow; ++row) {
      const std::uint8_t* coverage = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
      std::uint32_t* line = target.pixels + static_cast<std::ptrdiff_t>(top + row) * target.pitch + left;
      for (int column = fromColumn; column < toColumn; ++column) {
        const int alpha = coverage[column];
        if (alpha == 0) continue;
        const std::uint32_t under = line[column];
        const int r = static_cast<int>((under >> 16) & 0xFF);
        const int g = static_cast<int>((under >> 8) & 0xFF);
        const int b = static_cast<int>(under & 0xFF);
        line[column] = (static_cast<std::uint32_t>(r + (red - r) * alpha / 255) << 16) |
                       (static_cast<std::uint32_t>(g + (green - g) * alpha / 255) << 8) |
                       static_cast<std::uint32_t>(b + (blue - b) * alpha / 255);
      }
    }
  }
}

}  // namespace platform
