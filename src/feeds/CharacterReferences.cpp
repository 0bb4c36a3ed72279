/*
 * Decodes character references into UTF-8. DecodeReferences copies text up to each "&" and hands
 * the rest to AppendReference. That picks ParseNumber after "&#" and ParseName otherwise, and each
 * returns a Parsed holding the reference's length and its code point. A known character is written
 * out by AppendUtf8, a well-formed but unknown name is copied as written, and a zero length leaves
 * the "&" as plain text. Numbers from 128 to 159 are taken from the Windows-1252 table.
 */
#include "feeds/CharacterReferences.h"

#include <array>
#include <cstdint>
#include <optional>

namespace feeds {
namespace {

// ParseName searches the table below in order, comparing the whole name, case included.
struct NamedCharacter {
  std::string_view name;
  char32_t codePoint;
};

// XML's own five first (the common case), then the HTML names that news titles carry:
// typographic punctuation, signs, and the letters of Latin-1 and Windows-1252.
constexpr std::array kNamedCharacters = std::to_array<NamedCharacter>({
    {"amp", '&'},        {"quot", '"'},       {"apos", '\''},      {"lt", '<'},         {"gt", '>'},
    {"nbsp", 0xA0},      {"ndash", 0x2013},   {"mdash", 0x2014},   {"hellip", 0x2026},  {"lsquo", 0x2018},
    {"rsquo", 0x2019},   {"ldquo", 0x201C},   {"rdquo", 0x201D},   {"sbquo", 0x201A},   {"bdquo", 0x201E},
    {"laquo", 0xAB},     {"raquo", 0xBB},     {"lsaquo", 0x2039},  {"rsaquo", 0x203A},  {"bull", 0x2022},
    {"middot", 0xB7},    {"dagger", 0x2020},  {"Dagger", 0x2021},  {"permil", 0x2030},  {"prime", 0x2032},
    {"Prime", 0x2033},   {"ensp", 0x2002},    {"emsp", 0x2003},    {"thinsp", 0x2009},  {"zwnj", 0x200C},
    {"zwj", 0x200D},     {"lrm", 0x200E},     {"rlm", 0x200F},     {"copy", 0xA9},      {"reg", 0xAE},
    {"trade", 0x2122},   {"euro", 0x20AC},    {"cent", 0xA2},      {"pound", 0xA3},     {"yen", 0xA5},
    {"curren", 0xA4},    {"deg", 0xB0},       {"plusmn", 0xB1},    {"times", 0xD7},     {"divide", 0xF7},
    {"minus", 0x2212},   {"frac14", 0xBC},    {"frac12", 0xBD},    {"frac34", 0xBE},    {"sup1", 0xB9},
    {"sup2", 0xB2},      {"sup3", 0xB3},      {"micro", 0xB5},     {"para", 0xB6},      {"sect", 0xA7},
    {"iexcl", 0xA1},     {"iquest", 0xBF},    {"brvbar", 0xA6},    {"uml", 0xA8},       {"ordf", 0xAA},
    {"ordm", 0xBA},      {"not", 0xAC},       {"shy", 0xAD},       {"macr", 0xAF},      {"acute", 0xB4},
    {"cedil", 0xB8},     {"circ", 0x2C6},     {"tilde", 0x2DC},    {"fnof", 0x192},     {"larr", 0x2190},
    {"uarr", 0x2191},    {"rarr", 0x2192},    {"darr", 0x2193},    {"harr", 0x2194},    {"le", 0x2264},
    {"ge", 0x2265},      {"ne", 0x2260},      {"infin", 0x221E},   {"asymp", 0x2248},   {"hearts", 0x2665},
    {"Agrave", 0xC0},    {"Aacute", 0xC1},    {"Acirc", 0xC2},     {"Atilde", 0xC3},    {"Auml", 0xC4},
    {"Aring", 0xC5},     {"AElig", 0xC6},     {"Ccedil", 0xC7},    {"Egrave", 0xC8},    {"Eacute", 0xC9},
    {"Ecirc", 0xCA},     {"Euml", 0xCB},      {"Igrave", 0xCC},    {"Iacute", 0xCD},    {"Icirc", 0xCE},
    {"Iuml", 0xCF},      {"ETH", 0xD0},       {"Ntilde", 0xD1},    {"Ograve", 0xD2},    {"Oacute", 0xD3},
    {"Ocirc", 0xD4},     {"Otilde", 0xD5},    {"Ouml", 0xD6},      {"Oslash", 0xD8},    {"Ugrave", 0xD9},
    {"Uacute", 0xDA},    {"Ucirc", 0xDB},     {"Uuml", 0xDC},      {"Yacute", 0xDD},    {"THORN", 0xDE},
    {"szlig", 0xDF},     {"agrave", 0xE0},    {"aacute", 0xE1},    {"acirc", 0xE2},     {"atilde", 0xE3},
    {"auml", 0xE4},      {"aring", 0xE5},     {"aelig", 0xE6},     {"ccedil", 0xE7},    {"egrave", 0xE8},
    {"eacute", 0xE9},    {"ecirc", 0xEA},     {"euml", 0xEB},      {"igrave", 0xEC},    {"iacute", 0xED},
    {"icirc", 0xEE},     {"iuml", 0xEF},      {"eth", 0xF0},       {"ntilde", 0xF1},    {"ograve", 0xF2},
    {"oacute", 0xF3},    {"ocirc", 0xF4},     {"otilde", 0xF5},    {"ouml", 0xF6},      {"oslash", 0xF8},
    {"ugrave", 0xF9},    {"uacute", 0xFA},    {"ucirc", 0xFB},     {"uuml", 0xFC},      {"yacute", 0xFD},
    {"thorn", 0xFE},     {"yuml", 0xFF},      {"Scaron", 0x160},   {"scaron", 0x161},   {"OElig", 0x152},
    {"oelig", 0x153},    {"Yuml", 0x178},     {"Zcaron", 0x17D},   {"zcaron", 0x17E},
});

// Numbers 128 to 159 name C1 control characters, which nobody means: pages written in
// Windows-1252 use them for that code page's punctuation, and browsers read them so.
constexpr std::array<char32_t, 32> kWindows1252High{{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
}};

// A name must have 2 to 31 characters: "&a;" is rejected as too short, and 32 letters stop the
// scan before the ";" is reached.
constexpr std::size_t kShortestName = 2;
constexpr std::size_t kLongestName = 31;
// Leading zeros aside, no character of Unicode needs more digits than this.
constexpr std::size_t kLongestNumber = 16;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no digit in `base`: 'a' is 10 in base 16, but in base 10 it
// is not below 10, so it gives -1.
int DigitValue(char c, int base) {
  int value = -1;
  if (IsAsciiDigit(c)) value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

struct Parsed {
  std::size_t length = 0;  // from "&" to ";" inclusive; 0: not a reference
  char32_t codePoint = 0;  // 0: a well-formed name that is not known
};

// "&#...;" at the start of `text` (which starts with "&#").
Parsed ParseNumber(std::string_view text) {
  // Index 2 is just past "&#"; an "x" or "X" there switches to hexadecimal, so "&#x41;" reads "41"
  // as 0x41.
  std::size_t at = 2;
  int base = 10;
  if (at < text.size() && (text[at] == 'x' || text[at] == 'X')) {
    base = 16;
    ++at;
  }
  const std::size_t firstDigit = at;
  std::uint32_t value = 0;
  // At most 16 digits are read; a 17th leading zero leaves `at` on a digit rather than ";", so the
  // reference is rejected.
  for (; at < text.size() && at - firstDigit < kLongestNumber; ++at) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) break;
    value = value * base + static_cast<std::uint32_t>(digit);
    // Stopping once the value passes 0x10FFFF keeps the next multiply within 32 bits: 0x10FFFF *
    // 16 + 15 stays well below 2^32.
    if (value > kLastCodePoint) return {};
  }
  // The reference needs at least one digit and a closing ";": "&#;" and "&#65" without a ";" are
  // both text.
  if (at == firstDigit || at >= text.size() || text[at] != ';') return {};
  char32_t cp = value;
  // Zero and the surrogate range name no character, so such a reference stays as text.
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  // For example, "&#150;" takes entry 150 - 128 = 22 of the table.
  if (cp >= 0x80 && cp <= 0x9F) cp = kWindows1252High[cp - 0x80];
  return {at + 1, cp};
}

// "&name;" at the start of `text` (which starts with "&").
Parsed ParseName(std::string_view text) {
  std::size_t at = 1;
  if (at >= text.size() || !IsAsciiLetter(text[at])) return {};
  while (at < text.size() && at <= kLongestName && (IsAsciiLetter(text[at]) || IsAsciiDigit(text[at]))) ++at;
  const std::size_t nameLength = at - 1;
  if (nameLength < kShortestName || nameLength > kLongestName || at >= text.size() || text[at] != ';') return {};
  const std::string_view name = text.substr(1, nameLength);
  for (const NamedCharacter& entry : kNamedCharacters) {
    if (entry.name == name) return {at + 1, entry.codePoint};
  }
  // A well-formed name that is not in the table keeps its length with code point 0, so the caller
  // copies it unchanged and steps past it.
  return {at + 1, 0};
}

}  // namespace

// The byte count follows the size of the code point; 0xE9 becomes 0xC0 | (0xE9 >> 6) = 0xC3, then
// 0x80 | (0xE9 & 0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t AppendReference(std::string& out, std::string_view text) {
  // A lone "&" at the end, or text that does not start with "&", is no reference.
  if (text.size() < 2 || text[0] != '&') return 0;
  const Parsed parsed = text[1] == '#' ? ParseNumber(text) : ParseName(text);
  if (parsed.length == 0) return 0;
  if (parsed.codePoint == 0) {
    out.append(text.substr(0, parsed.length));
  } else {
    AppendUtf8(out, parsed.codePoint);
  }
  return parsed.length;
}

std::string DecodeReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  // The scan resumes after what was decoded, so "&amp;lt;" yields "&lt;", not "<". A rejected "&"
  // is kept and the scan goes on right after it, so "&&amp;" yields "&&".
  for (std::size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', done)) {
    out.append(text.substr(done, amp - done));
    const std::size_t length = AppendReference(out, text.substr(amp));
    if (length == 0) {
      out += '&';
      done = amp + 1;
    } else {
      done = amp + length;
    }
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace feeds
