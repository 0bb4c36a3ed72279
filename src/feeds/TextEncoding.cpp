/*
 * Turns a fetched document's bytes into UTF-8, with U+FFFD where bytes cannot be decoded.
 * DocumentToUtf8 decides the encoding in a fixed order: a byte order mark, then "<?" laid out as
 * UTF-16, then the XML declaration's encoding, then the HTTP charset, and UTF-8 when neither names
 * one. Windows-1252 and Latin-9 go through per-byte tables, UTF-16 through surrogate pairing, and
 * other labels through the platform converter. UTF-8 input and converter output pass through
 * ValidUtf8, which replaces each byte that starts no valid sequence.
 */
#include "feeds/TextEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "feeds/CharacterReferences.h"
#include "platform/TextConversion.h"

namespace feeds {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252's bytes 0x80 to 0x9F; the five it leaves undefined are not valid.
constexpr std::array<char32_t, 32> kWindows1252High{{
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,
}};

enum class Encoding { Utf8, Windows1252, Latin9, Utf16LE, Utf16BE, Other };

std::string Lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Encoding EncodingNamed(std::string_view label) {
  const std::string name = Lowercase(label);
  for (const char* utf8 : {"utf-8", "utf8", "unicode-1-1-utf-8"}) {
    if (name == utf8) return Encoding::Utf8;
  }
  // Latin-1 and ASCII labels are decoded as Windows-1252, which agrees with both on every byte
  // below 0x80 and with Latin-1 from 0xA0 up.
  for (const char* latin1 : {"iso-8859-1", "iso8859-1", "iso_8859-1", "iso_8859-1:1987", "latin1", "latin-1",
                             "l1", "ibm819", "cp819", "us-ascii", "ascii", "windows-1252", "cp1252",
                             "x-cp1252"}) {
    if (name == latin1) return Encoding::Windows1252;
  }
  for (const char* latin9 : {"iso-8859-15", "iso8859-15", "iso_8859-15", "latin-9", "latin9", "l9"}) {
    if (name == latin9) return Encoding::Latin9;
  }
  if (name == "utf-16le") return Encoding::Utf16LE;
  // The byte order named here does not matter: both UTF-16 kinds are read as UTF-8 below.
  if (name == "utf-16" || name == "utf-16be" || name == "utf16") return Encoding::Utf16BE;
  return Encoding::Other;
}

char32_t Windows1252(unsigned char byte) {
  // Only 0x80 to 0x9F go through the table, 0x80 at index 0; other bytes are their own code point.
  return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

char32_t Latin9(unsigned char byte) {
  switch (byte) {
    case 0xA4: return 0x20AC;
    case 0xA6: return 0x0160;
    case 0xA8: return 0x0161;
    case 0xB4: return 0x017D;
    case 0xB8: return 0x017E;
    case 0xBC: return 0x0152;
    case 0xBD: return 0x0153;
    case 0xBE: return 0x0178;
    // Eight bytes differ from Latin-1; the C1 range becomes the replacement character, and every
    // other byte is its own code point.
    default: return byte >= 0x80 && byte <= 0x9F ? kReplacement : byte;
  }
}

template <typename Table>
std::string FromSingleBytes(std::string_view bytes, Table table) {
  std::string out;
  // Some room to grow, since each byte from 0x80 becomes two or three bytes of UTF-8.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, table(byte));
    }
  }
  return out;
}

std::string FromUtf16(std::string_view bytes, bool littleEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unitAt = [&](std::size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return littleEndian ? (second << 8) | first : (first << 8) | second;
  };
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    const char32_t unit = unitAt(at);
    // A high surrogate with a full unit after it may pair. Example: D83D then DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < bytes.size()) {
      const char32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  if (at < bytes.size()) AppendUtf8(out, kReplacement);  // half a unit at the end
  return out;
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Precondition: text is not empty; FirstInvalidUtf8 calls it only at a byte it has not yet
  // passed.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  // low and high bound the second byte only; later bytes need just 0x80 to 0xBF. Example: ED A0 80
  // fails because A0 is above 0x9F.
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond Unicode
  } else {
    // Continuation bytes, C0, C1 and F5 up cannot start a sequence.
    return 0;
  }
  // A sequence cut off by the end of text is invalid.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::size_t FirstInvalidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // Runs of ASCII, which most feeds are, eight bytes at a time.
    while (text.size() - at >= 8) {
      std::uint64_t word;
      // memcpy reads the eight bytes without alignment; the mask tests each byte's high bit,
      // whatever the byte order, and any set bit falls back to the byte-by-byte path.
      std::memcpy(&word, text.data() + at, sizeof word);
      if ((word & 0x8080808080808080ull) != 0) break;
      at += 8;
    }
    if (at >= text.size()) break;
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text.substr(at));
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

std::string_view WithoutUtf8Mark(std::string_view bytes) {
  return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

// The value of `name="..."` or `name='...'` inside `text`; nothing when absent.
std::optional<std::string_view> PseudoAttribute(std::string_view text, std::string_view name) {
  // Each occurrence of name is tried in turn; one not followed by "=" and a quote, with optional
  // whitespace around "=", is passed over, while an unclosed quote ends the search. Example: `
  // version="1.0" encoding='UTF-8'` gives "UTF-8".
  for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    std::size_t i = at + name.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return text.substr(i + 1, close - i - 1);
  }
  return std::nullopt;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  std::size_t bad = FirstInvalidUtf8(text);
  if (bad == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t done = 0;
  // Each bad byte becomes one replacement character and the scan resumes at the next byte.
  // Example: "a\xC3(b": C3 starts no valid sequence since "(" is no continuation byte, giving "a",
  // U+FFFD, "(b".
  while (bad != std::string_view::npos) {
    out.append(text.substr(done, bad - done));
    AppendUtf8(out, kReplacement);
    done = bad + 1;
    const std::size_t next = FirstInvalidUtf8(text.substr(done));
    bad = next == std::string_view::npos ? next : done + next;
  }
  out.append(text.substr(done));
  return out;
}

std::string CharsetOfContentType(std::string_view contentType) {
  const std::string lower = Lowercase(contentType);
  const std::size_t at = lower.find("charset=");
  if (at == std::string::npos) return {};
  // The lowercase copy has the same length, so its position finds the value in the original, whose
  // case is kept. Example: `text/xml; Charset="ISO-8859-1"` gives ISO-8859-1.
  std::string_view value = std::string_view(contentType).substr(at + 8);
  value = value.substr(0, value.find(';'));
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string DeclaredEncoding(std::string_view document) {
  std::string_view text = WithoutUtf8Mark(document);
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  // Only a declaration at the start counts, after an optional byte order mark and whitespace.
  if (start == std::string_view::npos || text.substr(start, 5) != "<?xml") return {};
  text = text.substr(start);
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return {};
  return std::string(PseudoAttribute(text.substr(5, end - 5), "encoding").value_or(""));
}

std::string DocumentToUtf8(std::string_view bytes, std::string_view httpContentType) {
  // A byte order mark decides the encoding before any label is read.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ValidUtf8(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return FromUtf16(bytes.substr(2), true);
  if (bytes.substr(0, 2) == "\xFE\xFF") return FromUtf16(bytes.substr(2), false);
  // UTF-16 without a mark still shows itself by how "<?" is written.
  if (bytes.substr(0, 4) == std::string_view("<\0?\0", 4)) return FromUtf16(bytes, true);
  if (bytes.substr(0, 4) == std::string_view("\0<\0?", 4)) return FromUtf16(bytes, false);

  // The document's own declaration wins over the HTTP charset; with neither, UTF-8 is assumed.
  std::string label = DeclaredEncoding(bytes);
  if (label.empty()) label = CharsetOfContentType(httpContentType);
  switch (label.empty() ? Encoding::Utf8 : EncodingNamed(label)) {
    case Encoding::Utf8: return ValidUtf8(bytes);
    case Encoding::Windows1252: return FromSingleBytes(bytes, Windows1252);
    case Encoding::Latin9: return FromSingleBytes(bytes, Latin9);
    // A declaration of UTF-16 in a document whose "<?xml" reads as single bytes is wrong.
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: return ValidUtf8(bytes);
    case Encoding::Other: break;
  }
  // Output of the platform converter is checked by ValidUtf8 too; a failed conversion falls to the
  // line below.
  if (std::optional<std::string> converted = platform::ConvertToUtf8(bytes, label)) return ValidUtf8(*converted);
  return ValidUtf8(bytes);  // an encoding nobody knows: the likeliest is UTF-8
}

}  // namespace feeds
