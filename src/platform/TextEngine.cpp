/*
 * Fonts are matched through fontconfig, opened with FreeType and sized the way GDI sizes a cell,
 * and each font renders a glyph the first time it is asked for and keeps it. The engine keeps one
 * Font per face, height and weight for its whole life. GetFont, TextWidth and DrawText all take
 * one mutex, because the glyph caches grow while text is measured and drawn. Text is walked with
 * NextCharacter, and DrawText blends each glyph's coverage into a 0x00RRGGBB surface inside a clip
 * rectangle.
 */
#include "platform/TextEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Cell height in pixels used when a font is asked for with height 0.
constexpr int kDefaultHeight = 16;

// A rendered glyph is an 8-bit coverage bitmap stored row after row with no padding (width * rows
// bytes), plus the offsets that place it against the pen and the baseline. A default Glyph has
// size 0 and advance 0, so it draws nothing and moves the pen nowhere.
struct Glyph {
  int left = 0;     // from the pen position to the bitmap's left column
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  int advance = 0;  // whole pixels, as GDI advances
  std::vector<std::uint8_t> coverage;
};

}  // namespace

// Holds the FreeType library and the fontconfig configuration shared by every Font. A FreeType
// start-up failure throws out of the TextEngine constructor.
struct TextEngine::Library {
  FT_Library freetype = nullptr;
  FcConfig* fontconfig = nullptr;

  Library() {
    if (FT_Init_FreeType(&freetype) != 0) throw std::runtime_error("FreeType cannot start");
    fontconfig = FcInitLoadConfigAndFonts();
  }
  // TextEngine declares fonts_ after library_, so every Font has closed its face before this runs.
  ~Library() {
    if (fontconfig != nullptr) FcConfigDestroy(fontconfig);
    FT_Done_FreeType(freetype);
  }
};

class Font {
 public:
  // When no file matches, or FreeType cannot open the file, face_ stays null but the Font still
  // exists: its ascent and cell height stay 0 and every glyph renders empty.
  Font(FT_Library library, FcConfig* config, std::string_view face, int height, int weight) {
    const std::string file = Match(config, face, weight, faceIndex_);
    if (file.empty() || FT_New_Face(library, file.c_str(), faceIndex_, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    // Weights of 600 and up on a face that is not bold in itself get synthetic emboldening in
    // Render.
    embolden_ = weight >= 600 && (face_->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    double ascentUnits = face_->ascender;
    double descentUnits = -face_->descender;
    // The OS/2 table's usWinAscent and usWinDescent replace FreeType's ascender and descender when
    // the table is present and they are not both zero.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
      ascentUnits = os2->usWinAscent;
      descentUnits = os2->usWinDescent;
    }
    const double unitsPerEm = face_->units_per_EM > 0 ? face_->units_per_EM : 2048.0;
    const int cell = height == 0 ? kDefaultHeight : height;
    // As GDI does, a cell height is met with a whole number of pixels per em (so hinting sees
    // the size it was made for); the ascent is then that em's share, rounded.
    const double emPixels =
        cell > 0 ? std::max(1.0, std::round(cell * unitsPerEm / (ascentUnits + descentUnits)))
                 : static_cast<double>(-cell);
    // Example: cell 16, 2048 units per em, ascent 1854 and descent 434 give round(16 * 2048 /
    // 2288) = round(14.3) = 14 pixels per em and an ascent of round(1854 * 14 / 2048) = 13. A
    // height of -12 is used as 12 pixels per em, and the cell becomes round(2288 * 12 / 2048) =
    // 13.
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(emPixels));
    ascent_ = static_cast<int>(std::lround(ascentUnits * emPixels / unitsPerEm));
    cellHeight_ = cell > 0 ? cell
                           : static_cast<int>(std::lround((ascentUnits + descentUnits) * emPixels /
                                                          unitsPerEm));
  }
  ~Font() {
    if (face_ != nullptr) FT_Done_Face(face_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int Ascent() const { return ascent_; }
  int CellHeight() const { return cellHeight_; }

  // Renders on first request and then returns the cached glyph. asciiLoaded_ is needed because a
  // rendered glyph can be legitimately empty, as a space is. References into others_ survive later
  // insertions, because unordered_map keeps its elements in place when it rehashes.
  const Glyph& GlyphFor(char32_t character) {
    if (character < ascii_.size()) {
      if (!asciiLoaded_[character]) {
        ascii_[character] = Render(character);
        asciiLoaded_[character] = true;
      }
      return ascii_[character];
    }
    auto found = others_.find(character);
    if (found == others_.end()) found = others_.emplace(character, Render(character)).first;
    return found->second;
  }

 private:
  // Asks for the family at the given weight (values of 0 or below count as 400, converted from the
  // OpenType scale), upright and scalable. Fontconfig's substitutions fill in the pattern before
  // matching. Returns the best match's file and its face index within that file, or "" when
  // nothing matches.
  static std::string Match(FcConfig* config, std::string_view face, int weight, int& index) {
    FcPattern* pattern = FcPatternCreate();
    const std::string family(face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    if (match != nullptr) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
      }
      // A match without an index entry is opened as face 0.
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
  }

  // Loads the glyph at the face's current pixel size, emboldens it if the font needs that, and
  // renders 8-bit antialiased coverage. Any FreeType failure returns an empty glyph. A character
  // the face lacks maps to glyph index 0.
  Glyph Render(char32_t character) {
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
    // advance.x is in 26.6 fixed point, so adding 32 before the shift rounds to the nearest pixel:
    // 7.5 px is 480, and (480 + 32) >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    for (int row = 0; row < glyph.rows; ++row) {
      // The bitmap's pitch can be wider than its width, so rows are copied one at a time to drop
      // the padding.
      const std::uint8_t* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      std::copy_n(from, glyph.width, glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width);
    }
    return glyph;
  }

  FT_Face face_ = nullptr;
  int faceIndex_ = 0;
  bool embolden_ = false;
  int ascent_ = 0;
  int cellHeight_ = 0;
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiLoaded_{};
  std::unordered_map<char32_t, Glyph> others_;
};

TextEngine::TextEngine() : library_(std::make_unique<Library>()) {}
TextEngine::~TextEngine() = default;

// The transparent comparator lets a FontKey that views the caller's text find an entry, so a font
// already known costs no allocation. On a miss, a Font is built even if its face failed to open,
// and it is stored under an owning copy of the name. Fonts are never erased and map nodes never
// move, so the returned pointer stays valid.
const Font* TextEngine::GetFont(std::string_view face, int height, int weight) {
  std::lock_guard lock(mutex_);
  auto found = fonts_.find(FontKey{face, height, weight});
  if (found == fonts_.end()) {
    auto font = std::make_unique<Font>(library_->freetype, library_->fontconfig, face, height, weight);
    found = fonts_.emplace(FontEntry{std::string(face), height, weight}, std::move(font)).first;
  }
  return found->second.get();
}

char32_t TextEngine::NextCharacter(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  int length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  }
  if (length > 0 && position + length <= text.size()) {
    bool valid = true;
    for (int i = 1; i < length && valid; ++i) {
      const auto next = static_cast<unsigned char>(text[position + i]);
      valid = (next & 0xC0) == 0x80;
      value = (value << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (valid && !overlong && !surrogate && value <= 0x10FFFF) {
      position += length;
      return value;
    }
  }
  ++position;
  return lead < 0xA0 ? kCp1252High[lead - 0x80] : lead;
}

// The caches grow here, so the Font is cast to mutable under the engine lock. Empty text gives 0.
int TextEngine::TextWidth(const Font* font, std::string_view text) {
  std::lock_guard lock(mutex_);
  auto& mutableFont = const_cast<Font&>(*font);
  int width = 0;
  for (std::size_t position = 0; position < text.size();) {
    width += mutableFont.GlyphFor(NextCharacter(text, position)).advance;
  }
  return width;
}

// Reads a value that is fixed when the font is built, so no lock is taken.
int TextEngine::CellHeight(const Font* font) { return font->CellHeight(); }

// The clip is first cut to the target; an empty intersection draws nothing. Each glyph's bitmap
// sits at pen + left across and at baseline - top down.
void TextEngine::DrawText(const PixelView& target, const RECT& clip, int x, int y,
                          const Font* font, std::string_view text, std::uint32_t rgb) {
  const int clipLeft = std::max<int>(clip.left, 0);
  const int clipTop = std::max<int>(clip.top, 0);
  const int clipRight = std::min<int>(clip.right, target.width);
  const int clipBottom = std::min<int>(clip.bottom, target.height);
  if (clipLeft >= clipRight || clipTop >= clipBottom) return;

  const int red = (rgb >> 16) & 0xFF;
  const int green = (rgb >> 8) & 0xFF;
  const int blue = rgb & 0xFF;
  std::lock_guard lock(mutex_);
  auto& mutableFont = const_cast<Font&>(*font);
  const int baseline = y + font->Ascent();
  int pen = x;
  // Drawing stops once the pen reaches the clip's right edge.
  for (std::size_t position = 0; position < text.size() && pen < clipRight;) {
    const Glyph& glyph = mutableFont.GlyphFor(NextCharacter(text, position));
    const int left = pen + glyph.left;
    const int top = baseline - glyph.top;
    pen += glyph.advance;
    // A long line creeping through a narrow band is mostly left of it: skip those glyphs early.
    if (left + glyph.width <= clipLeft) continue;
    // When the glyph lies wholly above or below the clip, toRow <= fromRow and no row is touched.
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
        // Each channel moves toward the text colour by alpha/255. For example, under 200, colour 0
        // and alpha 128 give 200 + (-25600 / 255) = 100. Only the low 24 bits are written, so the
        // pixel's top byte becomes 0.
        line[column] = (static_cast<std::uint32_t>(r + (red - r) * alpha / 255) << 16) |
                       (static_cast<std::uint32_t>(g + (green - g) * alpha / 255) << 8) |
                       static_cast<std::uint32_t>(b + (blue - b) * alpha / 255);
      }
    }
  }
}

}  // namespace platform
