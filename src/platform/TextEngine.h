#pragma once
// Text on surfaces: faces found through fontconfig, glyphs rendered by FreeType and cached, so
// that looking up a font and drawing a line each frame allocates nothing once warm. Characters
// that a face lacks come from fontconfig's fallback fonts for it.
//
// Text is bytes: valid UTF-8 sequences are drawn as UTF-8, every other byte as Windows-1252.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/Blit.h"
#include "platform/DDraw.h"

namespace platform {

class Font;

class TextEngine {
 public:
  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // A font by face name, height and weight with the meaning GDI gives them: a positive height
  // is the cell height (ascent plus descent) in pixels, a negative one the character height,
  // 0 a default; weight 400 is normal, 700 bold. Never null: an unknown face falls back to
  // fontconfig's nearest match. The font lives as long as the engine.
  const Font* GetFont(std::string_view face, int height, int weight);

  // The width of `text` in pixels (sum of the advances), the font's cell height, and the part
  // of the cell above the baseline.
  int TextWidth(const Font* font, std::string_view text);
  int CellHeight(const Font* font);
  int Ascent(const Font* font);

  // Draws `text` with the top of its cell at y, blended in `rgb` (0x00RRGGBB), limited to
  // `clip` and to the target.
  void DrawText(const PixelView& target, const RECT& clip, int x, int y, const Font* font,
                std::string_view text, std::uint32_t rgb);

  // Decodes the next character of `text` from `position` (advanced past it): UTF-8 when the
  // bytes form a valid sequence, else the byte read as Windows-1252.
  static char32_t NextCharacter(std::string_view text, std::size_t& position);

 private:
  struct Library;
  std::unique_ptr<Library> library_;
  std::mutex mutex_;
  struct FontKey {
    std::string_view face;
    int height;
    int weight;
  };
  struct FontKeyLess {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.face, a.height, a.weight) < std::tie(b.face, b.height, b.weight);
    }
  };
  struct FontEntry {
    std::string face;  // owns the text that `key.face` of the map entry views
    int height;
    int weight;
  };
  // Looked up with a FontKey viewing the caller's text, so a known font costs no allocation.
  std::map<FontEntry, std::unique_ptr<Font>, FontKeyLess> fonts_;
};

}  // namespace platform
