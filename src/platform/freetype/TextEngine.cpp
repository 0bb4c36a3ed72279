#include "platform/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/GlyphDrawing.h"

namespace platform {
namespace {

constexpr int kDefaultHeight = 16;

struct PatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

struct FontSetRelease {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetRelease>;

// What fontconfig is asked for: the family at the weight, upright and scalable, with the
// configuration's substitutions applied (which turn "Arial" into its metric twin).
Pattern Request(FcConfig* config, std::string_view face, int weight) {
  Pattern pattern(FcPatternCreate());
  const std::string family(face);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : weight));
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

struct FontFile {
  std::string path;
  int index = 0;
  bool operator==(const FontFile&) const = default;
};

FontFile FileOf(const FcPattern* font) {
  FontFile file;
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) {
    file.path = reinterpret_cast<const char*>(path);
  }
  if (FcPatternGetInteger(font, FC_INDEX, 0, &file.index) != FcResultMatch) file.index = 0;
  return file;
}

bool Covers(const FcPattern* font, char32_t character) {
  FcCharSet* characters = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
         FcCharSetHasChar(characters, character) != 0;
}

// One font file opened at a pixel size. A bold request of a face without a bold style is
// emboldened, as GDI does.
class Face {
 public:
  Face(FT_Library library, const FontFile& file, bool bold) {
    if (file.path.empty() || FT_New_Face(library, file.path.c_str(), file.index, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    embolden_ = bold && (face_->style_flags & FT_STYLE_FLAG_BOLD) == 0;
  }
  ~Face() {
    if (face_ != nullptr) FT_Done_Face(face_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  FT_Face Get() const { return face_; }
  bool Has(char32_t character) const { return face_ != nullptr && FT_Get_Char_Index(face_, character) != 0; }

  // Its glyph of `character`; the face's "missing" glyph when it has none.
  Glyph Render(char32_t character) const {
    Glyph glyph;
    if (face_ == nullptr) return glyph;
    const FT_UInt index = FT_Get_Char_Index(face_, character);
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return glyph;
    if (embolden_) FT_GlyphSlot_Embolden(face_->glyph);
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int row = 0; row < glyph.rows; ++row) {
      const std::uint8_t* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      std::copy_n(from, glyph.width, glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width);
    }
    return glyph;
  }

 private:
  FT_Face face_ = nullptr;
  bool embolden_ = false;
};

}  // namespace

struct TextEngine::Library {
  FT_Library freetype = nullptr;
  FcConfig* fontconfig = nullptr;

  Library() {
    if (FT_Init_FreeType(&freetype) != 0) throw std::runtime_error("FreeType cannot start");
    fontconfig = FcInitLoadConfigAndFonts();
  }
  ~Library() {
    if (fontconfig != nullptr) FcConfigDestroy(fontconfig);
    FT_Done_FreeType(freetype);
  }
};

// A face at a size, and the faces that stand in for it: a character that the face lacks comes
// from the first font of fontconfig's fallback list for the same request that has it (so
// Japanese titles show in a CJK font rather than as boxes), drawn at the same pixels per em on
// the same baseline. Every glyph is rendered once and kept, measured and drawn alike.
class Font {
 public:
  Font(FT_Library library, FcConfig* config, std::string_view face, int height, int weight)
      : library_(library), config_(config), request_(Request(config, face, weight)), bold_(weight >= 600) {
    FcResult result = FcResultNoMatch;
    if (Pattern match{FcFontMatch(config, request_.get(), &result)}) file_ = FileOf(match.get());
    face_ = std::make_unique<Face>(library, file_, bold_);
    const FT_Face own = face_->Get();
    if (own == nullptr) return;
    double ascentUnits = own->ascender;
    double descentUnits = -own->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(own, FT_SFNT_OS2));
        os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
      ascentUnits = os2->usWinAscent;
      descentUnits = os2->usWinDescent;
    }
    const double unitsPerEm = own->units_per_EM > 0 ? own->units_per_EM : 2048.0;
    const int cell = height == 0 ? kDefaultHeight : height;
    // As GDI does, a cell height is met with a whole number of pixels per em (so hinting sees
    // the size it was made for); the ascent is then that em's share, rounded.
    emPixels_ = cell > 0 ? std::max(1.0, std::round(cell * unitsPerEm / (ascentUnits + descentUnits)))
                         : static_cast<double>(-cell);
    FT_Set_Pixel_Sizes(own, 0, static_cast<FT_UInt>(emPixels_));
    ascent_ = static_cast<int>(std::lround(ascentUnits * emPixels_ / unitsPerEm));
    cellHeight_ = cell > 0 ? cell
                           : static_cast<int>(std::lround((ascentUnits + descentUnits) * emPixels_ /
                                                          unitsPerEm));
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int Ascent() const { return ascent_; }
  int CellHeight() const { return cellHeight_; }

  const Glyph& GlyphFor(char32_t character) {
    return glyphs_.Find(character, [this](char32_t missing) { return Render(missing); });
  }

 private:
  Glyph Render(char32_t character) {
    if (face_->Has(character)) return face_->Render(character);
    if (const Face* standIn = FallbackFor(character)) return standIn->Render(character);
    return face_->Render(character);
  }

  // The first font of the fallback list, other than the own face, that has `character`;
  // opened when first needed. Null when none has it.
  const Face* FallbackFor(char32_t character) {
    if (!sorted_) {
      sorted_ = true;
      FcResult result = FcResultNoMatch;
      fallbacks_.reset(FcFontSort(config_, request_.get(), FcTrue, nullptr, &result));
      if (fallbacks_ != nullptr) opened_.resize(static_cast<std::size_t>(fallbacks_->nfont));
    }
    if (fallbacks_ == nullptr || face_->Get() == nullptr) return nullptr;
    for (int i = 0; i < fallbacks_->nfont; ++i) {
      const FcPattern* font = fallbacks_->fonts[i];
      if (!Covers(font, character)) continue;
      auto& face = opened_[static_cast<std::size_t>(i)];
      if (face == nullptr) {
        const FontFile file = FileOf(font);
        if (file == file_) continue;
        face = std::make_unique<Face>(library_, file, bold_);
        if (face->Get() != nullptr) FT_Set_Pixel_Sizes(face->Get(), 0, static_cast<FT_UInt>(emPixels_));
      }
      if (face->Has(character)) return face.get();
    }
    return nullptr;
  }

  FT_Library library_;
  FcConfig* config_;
  Pattern request_;
  bool bold_;
  FontFile file_;
  std::unique_ptr<Face> face_;
  double emPixels_ = kDefaultHeight;
  int ascent_ = 0;
  int cellHeight_ = 0;
  bool sorted_ = false;
  FontSet fallbacks_;
  std::vector<std::unique_ptr<Face>> opened_;  // by place in `fallbacks_`
  GlyphCache glyphs_;
};

TextEngine::TextEngine() : library_(std::make_unique<Library>()) {}
TextEngine::~TextEngine() = default;

const Font* TextEngine::GetFont(std::string_view face, int height, int weight) {
  std::lock_guard lock(mutex_);
  auto found = fonts_.find(FontKey{face, height, weight});
  if (found == fonts_.end()) {
    auto font = std::make_unique<Font>(library_->freetype, library_->fontconfig, face, height, weight);
    found = fonts_.emplace(FontEntry{std::string(face), height, weight}, std::move(font)).first;
  }
  return found->second.get();
}

int TextEngine::TextWidth(const Font* font, std::string_view text) {
  std::lock_guard lock(mutex_);
  auto& mutableFont = const_cast<Font&>(*font);
  return MeasureGlyphs(text, &TextEngine::NextCharacter,
                       [&](char32_t character) -> const Glyph& { return mutableFont.GlyphFor(character); });
}

int TextEngine::CellHeight(const Font* font) { return font->CellHeight(); }
int TextEngine::Ascent(const Font* font) { return font->Ascent(); }

void TextEngine::DrawText(const PixelView& target, const RECT& clip, int x, int y,
                          const Font* font, std::string_view text, std::uint32_t rgb) {
  std::lock_guard lock(mutex_);
  auto& mutableFont = const_cast<Font&>(*font);
  DrawGlyphs(target, clip, x, y + font->Ascent(), text, rgb, &TextEngine::NextCharacter,
             [&](char32_t character) -> const Glyph& { return mutableFont.GlyphFor(character); });
}

}  // namespace platform
