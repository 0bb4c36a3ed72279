#include "feeds/MarkupText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace feeds {
namespace {

struct NamedText {
  std::string_view name;
  std::string_view text;
};

// The feeds' own table, compared whole and case-sensitively, before anything else. "#39" and
// "#039" are different names; both are here.
constexpr std::array<NamedText, 9> kFeedEntities{{
    {"quot", "\""},
    {"amp", "&"},
    {"#039", "'"},
    {"apos", "'"},
    {"lt", "<"},
    {"gt", ">"},
    {"#36", "$"},
    {"#39", "'"},
    {"#038", "&"},
}};

struct NamedCodePoint {
  std::string_view name;
  char32_t codePoint;
};

// HTML names that news titles commonly carry: typographic punctuation, a few signs, and the
// letters of Latin-1.
constexpr std::array<NamedCodePoint, 77> kHtmlEntities{{
    {"nbsp", 0xA0},    {"ndash", 0x2013}, {"mdash", 0x2014},  {"hellip", 0x2026},
    {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D},
    {"laquo", 0xAB},   {"raquo", 0xBB},   {"copy", 0xA9},     {"reg", 0xAE},
    {"trade", 0x2122}, {"euro", 0x20AC},  {"deg", 0xB0},
    {"Agrave", 0xC0},  {"Aacute", 0xC1},  {"Acirc", 0xC2},    {"Atilde", 0xC3},
    {"Auml", 0xC4},    {"Aring", 0xC5},   {"AElig", 0xC6},    {"Ccedil", 0xC7},
    {"Egrave", 0xC8},  {"Eacute", 0xC9},  {"Ecirc", 0xCA},    {"Euml", 0xCB},
    {"Igrave", 0xCC},  {"Iacute", 0xCD},  {"Icirc", 0xCE},    {"Iuml", 0xCF},
    {"ETH", 0xD0},     {"Ntilde", 0xD1},  {"Ograve", 0xD2},   {"Oacute", 0xD3},
    {"Ocirc", 0xD4},   {"Otilde", 0xD5},  {"Ouml", 0xD6},     {"Oslash", 0xD8},
    {"Ugrave", 0xD9},  {"Uacute", 0xDA},  {"Ucirc", 0xDB},    {"Uuml", 0xDC},
    {"Yacute", 0xDD},  {"THORN", 0xDE},   {"szlig", 0xDF},
    {"agrave", 0xE0},  {"aacute", 0xE1},  {"acirc", 0xE2},    {"atilde", 0xE3},
    {"auml", 0xE4},    {"aring", 0xE5},   {"aelig", 0xE6},    {"ccedil", 0xE7},
    {"egrave", 0xE8},  {"eacute", 0xE9},  {"ecirc", 0xEA},    {"euml", 0xEB},
    {"igrave", 0xEC},  {"iacute", 0xED},  {"icirc", 0xEE},    {"iuml", 0xEF},
    {"eth", 0xF0},     {"ntilde", 0xF1},  {"ograve", 0xF2},   {"oacute", 0xF3},
    {"ocirc", 0xF4},   {"otilde", 0xF5},  {"ouml", 0xF6},     {"oslash", 0xF8},
    {"ugrave", 0xF9},  {"uacute", 0xFA},  {"ucirc", 0xFB},    {"uuml", 0xFC},
    {"yacute", 0xFD},  {"thorn", 0xFE},   {"yuml", 0xFF},
}};

// Numeric references 128 to 159 name C1 control characters, which nobody means: pages written
// in Windows-1252 use them for that code page's punctuation, and browsers read them so.
constexpr std::array<char32_t, 32> kWindows1252High{{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
}};

constexpr char32_t kLastCodePoint = 0x10FFFF;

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

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// The code point of "#123" or "#x7B"/"#X7B"; nothing for any other name, for a value beyond
// Unicode, and for the ones that are no character (NUL, surrogates, unused C1 slots).
std::optional<char32_t> NumericReference(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  int base = 10;
  std::string_view digits = name.substr(1);
  if (digits[0] == 'x' || digits[0] == 'X') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * base + static_cast<std::uint32_t>(digit);
    if (value > kLastCodePoint) return std::nullopt;
  }
  char32_t cp = value;
  if (cp >= 0x80 && cp <= 0x9F) cp = kWindows1252High[cp - 0x80];
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

// What stands in the decoded text for the entity `name` (empty: the entity is dropped).
void AppendReplacement(std::string& out, std::string_view name) {
  for (const NamedText& entity : kFeedEntities) {
    if (entity.name == name) {
      out += entity.text;
      return;
    }
  }
  if (const std::optional<char32_t> cp = NumericReference(name)) {
    AppendUtf8(out, *cp);
    return;
  }
  for (const NamedCodePoint& entity : kHtmlEntities) {
    if (entity.name == name) {
      AppendUtf8(out, entity.codePoint);
      return;
    }
  }
}

// Every occurrence of `from` replaced by `to`, scanning left to right past each replacement.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
    out.append(text, done, at - done);
    out += to;
    done = at + from.size();
  }
  out.append(text, done, std::string::npos);
  return out;
}

struct Cut {
  std::string_view inner;
  std::string_view rest;
};

// The cut of ExtractBetween, as views into `source`; nothing when it fails.
std::optional<Cut> CutBetween(std::string_view source, std::string_view open,
                              std::string_view close) {
  const std::size_t start = detail::CutStart(source, open);
  if (start == 0) return std::nullopt;
  const std::string_view tail = detail::TailFrom(source, start);
  const std::size_t end = detail::FindFrom1(tail, close);
  if (end == 0) return std::nullopt;
  return Cut{tail.substr(0, end - 1), tail.substr(end)};
}

}  // namespace

void ExtractBetween(std::string_view source, std::string_view open, std::string_view close,
                    std::string_view& rest, std::string& inner) {
  if (const std::optional<Cut> cut = CutBetween(source, open, close)) {
    inner.assign(cut->inner);
    rest = cut->rest;
  } else {
    rest = kCutFailed;
  }
}

void ExtractBetween(const std::string& source, const std::string& open, const std::string& close,
                    std::string& rest, std::string& inner) {
  if (const std::optional<Cut> cut = CutBetween(source, open, close)) {
    // Both are copied before either is written, since either may be the source itself.
    std::string newInner(cut->inner);
    std::string newRest(cut->rest);
    inner = std::move(newInner);
    rest = std::move(newRest);
  } else {
    rest = kCutFailed;
  }
}

void SplitEntity(const std::string& source, bool& found, std::string& before, std::string& name,
                 std::string& rest) {
  found = true;
  const std::size_t amp = detail::FindFrom1(source, "&");
  if (amp == 0) {
    found = false;
    rest = source;
    return;
  }
  const std::string_view all = source;
  std::string newBefore(all.substr(0, amp - 1));
  const std::string_view tail = all.substr(amp);
  const std::size_t semicolon = detail::FindFrom1(tail, ";");
  if (semicolon == 0) {
    found = false;
    std::string whole = source;
    before = std::move(newBefore);
    rest = std::move(whole);
    return;
  }
  std::string newName(tail.substr(0, semicolon - 1));
  std::string newRest(tail.substr(semicolon));
  before = std::move(newBefore);
  name = std::move(newName);
  rest = std::move(newRest);
}

std::string DecodeEntities(const std::string& text) {
  // The loop of SplitEntity cuts, walked by position so that a long text with many entities
  // costs linear time instead of copying its rest at every entity.
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t amp = text.find('&', pos);
    const std::size_t semicolon = amp == std::string::npos ? amp : text.find(';', amp + 1);
    if (semicolon == std::string::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, amp - pos);
    AppendReplacement(out, std::string_view(text).substr(amp + 1, semicolon - amp - 1));
    pos = semicolon + 1;
  }
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return out;
}

std::string StripCData(const std::string& text) {
  std::string out = ReplaceAll(text, "\xE2\x80\x99", "'");
  out = ReplaceAll(out, "&amp;#39;", "'");
  out = ReplaceAll(out, "<![CDATA[", "");
  return ReplaceAll(out, "]]>", "");
}

}  // namespace feeds
