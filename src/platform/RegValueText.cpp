/*
 * Converts between the text of REGEDIT4 value lines and RegValue. Parsing splits a line into name
 * and data, joins hex continuation lines, and decodes the data. Bad data gives an unreadable value
 * rather than none, so the document still knows the name is set. Formatting picks the dword,
 * quoted or hex form and wraps long hex data.
 */
#include "platform/RegValueText.h"

#include <cstdint>

namespace platform::registry {
namespace {

constexpr std::size_t kMaxLineWidth = 77;  // regedit wraps hex data before column 80

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads 1 to `maxDigits` hex digits making up all of `text`.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text, std::size_t maxDigits) {
  // Eight digits at most always fit 32 bits: "100" gives 256, while an empty text or "1g" gives
  // nullopt.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint32_t number = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    number = (number << 4) | static_cast<std::uint32_t>(digit);
  }
  return number;
}

// Reads a quoted text starting at text[0] == '"'; gives the text and the length consumed.
// Only \\ and \" are escapes; a backslash before anything else stands for itself.
std::optional<std::pair<std::string, std::size_t>> ParseQuoted(std::string_view text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    // The length counts the closing quote: for "a\"b" the text is a"b and 6 characters are
    // consumed.
    if (c == '"') return std::make_pair(std::move(out), i + 1);
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      out.push_back(text[++i]);
    } else {
      out.push_back(c);
    }
  }
  return std::nullopt;
}

// Bytes of one or two hex digits, separated by commas, with blanks allowed around each: " 41, a
// ,00" gives three bytes. An empty list gives no bytes, while a trailing comma leaves an empty
// piece and fails.
std::optional<std::string> ParseHexBytes(std::string_view list) {
  std::string bytes;
  list = TrimBlanks(list);
  if (list.empty()) return bytes;
  while (true) {
    const std::size_t comma = list.find(',');
    const auto byte = ParseHexNumber(TrimBlanks(list.substr(0, comma)), 2);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<char>(*byte));
    if (comma == std::string_view::npos) return bytes;
    list.remove_prefix(comma + 1);
  }
}

// Control bytes other than tab, and DEL, cannot sit in one quoted line; inner zero bytes fail here
// too, so such texts go to hex.
bool FitsInQuotes(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return false;
  }
  return true;
}

std::string NameField(std::string_view name) { return name.empty() ? "@" : QuoteText(name); }

std::vector<std::string> FormatHex(std::string_view name, std::uint32_t type,
                                   std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line = NameField(name) + "=";
  if (type == REG_BINARY) {
    line += "hex:";
  } else {
    line += "hex(";
    std::string number;
    // The type is written in lower-case hex with at least one digit: 7 gives hex(7), 11 gives
    // hex(b), 0 gives hex(0).
    for (std::uint32_t rest = type; number.empty() || rest != 0; rest >>= 4) {
      number.insert(number.begin(), kDigits[rest & 0xF]);
    }
    line += number + "):";
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const bool last = i + 1 == bytes.size();
    // Room for "xx," and the continuation backslash.
    if (line.size() + 3 + 1 > kMaxLineWidth) {
      lines.push_back(line + "\\");
      line = "  ";
    }
    line.push_back(kDigits[byte >> 4]);
    line.push_back(kDigits[byte & 0xF]);
    // No comma follows the last byte, so the list parses back without an empty piece.
    if (!last) line.push_back(',');
  }
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::optional<ValueLineStart> ParseValueLineStart(std::string_view line) {
  ValueLineStart start;
  std::size_t pos = 0;
  if (!line.empty() && line.front() == '@') {
    pos = 1;
  } else {
    auto quoted = ParseQuoted(line);
    if (!quoted) return std::nullopt;
    start.name = std::move(quoted->first);
    pos = quoted->second;
  }
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  // Blanks may stand on both sides of '='; for "X" = dword:1 the data starts at offset 6.
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  ++pos;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  start.dataOffset = pos;
  return start;
}

bool IsHexData(std::string_view data) { return StartsWithNoCase(TrimBlanks(data), "hex"); }

bool EndsWithContinuation(std::string_view piece) {
  piece = TrimBlanks(piece);
  return !piece.empty() && piece.back() == '\\';
}

std::string JoinContinuation(const std::vector<std::string_view>& dataLines) {
  std::string joined;
  for (std::string_view piece : dataLines) {
    piece = TrimBlanks(piece);
    // "hex:41,\" and "  0a" join to hex:41,0a.
    if (!piece.empty() && piece.back() == '\\') piece.remove_suffix(1);
    joined += piece;
  }
  return joined;
}

std::optional<RegValue> ParseValueData(std::string_view data) {
  data = TrimBlanks(data);
  RegValue unreadable;
  unreadable.readable = false;
  if (data == "-") return std::nullopt;
  if (!data.empty() && data.front() == '"') {
    auto quoted = ParseQuoted(data);
    // Anything after the closing quote makes the text unreadable rather than cut short.
    if (!quoted || quoted->second != data.size()) return unreadable;
    return MakeStringValue(quoted->first);
  }
  if (StartsWithNoCase(data, "dword:")) {
    // Takes one to eight hex digits: dword:100 is 256, and dword:ffffffff is -1 after the cast.
    const auto number = ParseHexNumber(data.substr(6), 8);
    if (!number) return unreadable;
    return MakeDWordValue(static_cast<std::int32_t>(*number));
  }
  if (StartsWithNoCase(data, "hex")) {
    std::uint32_t type = REG_BINARY;
    std::string_view rest = data.substr(3);
    if (!rest.empty() && rest.front() == '(') {
      const std::size_t close = rest.find(')');
      if (close == std::string_view::npos) return unreadable;
      const auto number = ParseHexNumber(rest.substr(1, close - 1), 8);
      if (!number) return unreadable;
      type = *number;
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return unreadable;
    auto bytes = ParseHexBytes(rest.substr(1));
    if (!bytes) return unreadable;
    return RegValue{type, std::move(*bytes)};
  }
  return unreadable;
}

bool CanWriteName(std::string_view name) {
  for (char c : name) {
    // Any byte below 0x20 rejects the name; bytes of 0x80 and above pass.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::vector<std::string> FormatValueLines(std::string_view name, const RegValue& value) {
  // Always eight digits: -1 gives dword:ffffffff, and 256 gives dword:00000100.
  if (value.type == REG_DWORD && value.data.size() == 4) {
    std::int32_t number = 0;
    DecodeDWord(value, number);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string digits(8, '0');
    auto bits = static_cast<std::uint32_t>(number);
    for (int i = 7; i >= 0; --i, bits >>= 4) digits[i] = kDigits[bits & 0xF];
    return {NameField(name) + "=dword:" + digits};
  }
  // A REG_SZ is quoted only when it ends in its zero and the rest fits in quotes; every other
  // value, REG_EXPAND_SZ included, goes to hex, which keeps its bytes exactly.
  if (value.type == REG_SZ && !value.data.empty() && value.data.back() == '\0') {
    const std::string_view text(value.data.data(), value.data.size() - 1);
    if (FitsInQuotes(text)) return {NameField(name) + "=" + QuoteText(text)};
  }
  return FormatHex(name, value.type, value.data);
}

std::string QuoteText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Escaping just these two matches the only escapes ParseQuoted reads, so a quoted text reads
    // back unchanged.
    if (c == '\\' || c == '"') quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

}  // namespace platform::registry
