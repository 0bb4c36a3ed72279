// Text on surfaces through GDI: each font is a GDI font, each character rendered once by GDI
// and kept, so that measuring and drawing a line each frame costs no GDI call once warm.
#include "platform/TextEngine.h"

#include <string>

#include "platform/GlyphDrawing.h"
#include "platform/win32/GdiFont.h"
#include "platform/win32/WideText.h"

namespace platform {

// Pairs a GDI font with the glyphs already rendered from it; GDI draws a character only the first
// time GlyphFor is asked for it.
class Font {
 public:
  Font(std::string_view face, int height, int weight) : gdi_(win32::Widen(face), height, weight) {}

  int Ascent() const { return gdi_.Ascent(); }
  int CellHeight() const { return gdi_.CellHeight(); }

  const Glyph& GlyphFor(char32_t character) {
    // Runs only on a cache miss and turns GDI's rendering into the shared Glyph form, moving its
    // coverage bitmap rather than copying it.
    return glyphs_.Find(character, [this](char32_t missing) {
      win32::GdiGlyph rendered = gdi_.Render(missing);
      return Glyph{rendered.left, rendered.top, rendered.width, rendered.rows, rendered.advance,
                   std::move(rendered.coverage)};
    });
  }

 private:
  win32::GdiFont gdi_;
  GlyphCache glyphs_;
};

// GDI needs no set-up of its own.
struct TextEngine::Library {};

TextEngine::TextEngine() : library_(std::make_unique<Library>()) {}
TextEngine::~TextEngine() = default;

// Fonts are keyed by face, height and weight and built once; the map owns each Font through a
// unique_ptr, so the returned pointer does not move when other fonts are added.
const Font* TextEngine::GetFont(std::string_view face, int height, int weight) {
  std::lock_guard lock(mutex_);
  auto found = fonts_.find(FontKey{face, height, weight});
  if (found == fonts_.end()) {
    found = fonts_.emplace(FontEntry{std::string(face), height, weight}, std::make_unique<Font>(face, height, weight))
                .first;
  }
  return found->second.get();
}

int TextEngine::TextWidth(const Font* font, std::string_view text) {
  std::lock_guard lock(mutex_);
  // GlyphFor fills the cache, so the const pointer callers hold is cast back; the mutex keeps two
  // threads from filling it at once.
  auto& mutableFont = const_cast<Font&>(*font);
  return MeasureGlyphs(text, &TextEngine::NextCharacter,
                       [&](char32_t character) -> const Glyph& { return mutableFont.GlyphFor(character); });
}

int TextEngine::CellHeight(const Font* font) { return font->CellHeight(); }
int TextEngine::Ascent(const Font* font) { return font->Ascent(); }

void TextEngine::DrawText(const PixelView& target, const RECT& clip, int x, int y, const Font* font,
                          std::string_view text, std::uint32_t rgb) {
  std::lock_guard lock(mutex_);
  auto& mutableFont = const_cast<Font&>(*font);
  // y is the top of the line and glyphs sit on the baseline: y 10 with an ascent of 12 draws on
  // row 22.
  DrawGlyphs(target, clip, x, y + font->Ascent(), text, rgb, &TextEngine::NextCharacter,
             [&](char32_t character) -> const Glyph& { return mutableFont.GlyphFor(character); });
}

}  // namespace platform
