/*
 * Holds a REGEDIT4 file as entries that each keep the raw lines they came from, so Serialize
 * writes the file back line for line. Parse walks the lines in order and remembers the last known
 * key header, so value lines below it are tied to that key. Anything it does not understand
 * becomes an Other entry. Lookups and edits compare ASCII-folded paths and names and scan from the
 * end, so the last match wins, and added lines get the file's own line end.
 */
#include "platform/RegDocument.h"

#include <array>

#include "platform/RegValueText.h"

namespace platform::registry {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 5> kRootNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_CURRENT_CONFIG"};

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Lowers ASCII letters only; all other bytes, UTF-8 ones included, must match exactly.
std::string Fold(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return Fold(a) == Fold(b); }

// A final '\n' gives no empty last line: "A\nB\n" splits into A and B, which Serialize writes back
// the same, while a file without a final line end gains one.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The folded full path of a key header's inside, if it names a key of a known root.
std::optional<std::string> HeaderKey(std::string_view inside) {
  // [HKEY_CURRENT_USER] names the root alone; [HKEY_CURRENT_USER\] has an empty path and gives
  // nullopt, as does a deletion such as [-HKEY_CURRENT_USER\A], whose root is unknown.
  const std::size_t slash = inside.find('\\');
  const std::string_view root = inside.substr(0, slash);
  const std::string_view path =
      slash == std::string_view::npos ? std::string_view() : inside.substr(slash + 1);
  if (slash != std::string_view::npos && path.empty()) return std::nullopt;
  auto full = RegDocument::FullKeyPath(root, path);
  if (!full) return std::nullopt;
  return Fold(*full);
}

}  // namespace

RegDocument RegDocument::Empty() {
  RegDocument document;
  document.entries_.push_back(document.MakeEntry(Kind::Header, {std::string(kHeader)}));
  document.entries_.push_back(document.MakeEntry(Kind::Other, {""}));
  return document;
}

std::optional<RegDocument> RegDocument::Parse(std::string_view bytes) {
  // A zero byte marks binary data, which is refused rather than kept as lines.
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  // Blank input has no header line to check and is taken as an empty document; past this point
  // lines is never empty.
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return Empty();

  const std::vector<std::string> lines = SplitLines(bytes);
  std::string_view first = WithoutCarriageReturn(lines.front());
  if (first.substr(0, kUtf8Bom.size()) == kUtf8Bom) first.remove_prefix(kUtf8Bom.size());
  if (Trim(first) != kHeader) return std::nullopt;

  RegDocument document;
  // The line end style comes from the first line alone and is reused for every line added later.
  if (!lines.front().empty() && lines.front().back() == '\r') document.lineEndExtra_ = "\r";
  document.entries_.push_back(document.MakeEntry(Kind::Header, {lines.front()}));

  std::optional<std::string> currentKey;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view text = Trim(WithoutCarriageReturn(lines[i]));
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
      // An unknown or malformed header clears currentKey, so value lines under it stay Other
      // entries until the next known key.
      currentKey = HeaderKey(text.substr(1, text.size() - 2));
      Entry entry = document.MakeEntry(currentKey ? Kind::Key : Kind::OtherKey, {lines[i]});
      if (currentKey) entry.foldedKey = *currentKey;
      document.entries_.push_back(std::move(entry));
      continue;
    }
    // Only lines under a known key that start with a quote or @ are tried as values.
    const auto start = (currentKey && !text.empty() && (text.front() == '"' || text.front() == '@'))
                           ? ParseValueLineStart(text)
                           : std::nullopt;
    if (!start) {
      document.entries_.push_back(document.MakeEntry(Kind::Other, {lines[i]}));
      continue;
    }
    std::vector<std::string> valueLines = {lines[i]};
    std::vector<std::string_view> dataPieces = {text.substr(start->dataOffset)};
    if (IsHexData(dataPieces.front())) {
      // Continuation lines never begin a key header; stopping there keeps a truncated value
      // from swallowing the next key.
      while (EndsWithContinuation(dataPieces.back()) && i + 1 < lines.size() &&
             Trim(WithoutCarriageReturn(lines[i + 1])).substr(0, 1) != "[") {
        ++i;
        valueLines.push_back(lines[i]);
        // The whole continuation line goes in unparsed; JoinContinuation strips its blanks and the
        // backslash.
        dataPieces.push_back(WithoutCarriageReturn(lines[i]));
      }
    }
    auto value = ParseValueData(JoinContinuation(dataPieces));
    // Only a lone "-" gives nullopt, so a deletion line stays an Other entry that FindValue never
    // sees; unreadable data still makes a Value entry.
    if (!value) {
      document.entries_.push_back(document.MakeEntry(Kind::Other, std::move(valueLines)));
      continue;
    }
    Entry entry = document.MakeEntry(Kind::Value, std::move(valueLines));
    entry.foldedKey = *currentKey;
    entry.foldedName = Fold(start->name);
    entry.value = std::move(*value);
    document.entries_.push_back(std::move(entry));
  }
  return document;
}

// A kept '\r' sits before each added '\n', so Windows line ends survive.
std::string RegDocument::Serialize() const {
  std::string out;
  for (const Entry& entry : entries_) {
    for (const std::string& line : entry.lines) {
      out += line;
      out += '\n';
    }
  }
  return out;
}

bool RegDocument::KeyExists(std::string_view key) const {
  const std::string folded = Fold(key);
  if (folded.find('\\') == std::string::npos) return true;  // a root always exists
  // The trailing backslash keeps siblings apart: the key ...\app is found through ...\app\x but
  // not through ...\apple\x.
  const std::string below = folded + "\\";
  for (const Entry& entry : entries_) {
    if (entry.kind != Kind::Key) continue;
    if (entry.foldedKey == folded || entry.foldedKey.starts_with(below)) return true;
  }
  return false;
}

std::optional<RegValue> RegDocument::FindValue(std::string_view key, std::string_view name) const {
  // The scan runs from the end, so of two lines with the same name the later one is returned.
  const auto index = LastValueIndex(Fold(key), Fold(name));
  if (!index) return std::nullopt;
  return entries_[*index].value;
}

void RegDocument::EnsureKey(std::string_view key) {
  if (!KeyExists(key)) AppendBlock(key, std::nullopt);
}

void RegDocument::SetValue(std::string_view key, std::string_view name, const RegValue& value) {
  std::vector<std::string> lines = FormatValueLines(name, value);
  for (std::string& line : lines) line += lineEndExtra_;
  const std::string foldedKey = Fold(key);
  const std::string foldedName = Fold(name);

  // Only the last line of that name is rewritten; earlier duplicates stay, but the rewritten one
  // still wins on reading.
  if (const auto index = LastValueIndex(foldedKey, foldedName)) {
    entries_[*index].lines = std::move(lines);
    entries_[*index].value = value;
    return;
  }
  Entry entry = MakeEntry(Kind::Value, std::move(lines));
  entry.foldedKey = foldedKey;
  entry.foldedName = foldedName;
  entry.value = value;

  // A key may have several blocks; the value goes into the last one, and with no block a new one
  // is appended.
  const auto keyIndex = LastKeyIndex(foldedKey);
  if (!keyIndex) {
    AppendBlock(key, std::move(entry));
    return;
  }
  // After the block's last non-blank line, so the blank line before the next key stays.
  std::size_t insertAt = *keyIndex + 1;
  // Example: key header at 5, value at 6, blank at 7, next key at 8; insertAt becomes 7, so the
  // new value takes 7 and the blank moves to 8.
  for (std::size_t i = *keyIndex + 1; i < entries_.size(); ++i) {
    if (entries_[i].kind == Kind::Key || entries_[i].kind == Kind::OtherKey) break;
    if (!IsBlank(entries_[i])) insertAt = i + 1;
  }
  // A value cut short (its last line still asks for a continuation) would take the new line
  // as its own; a blank line between ends it.
  if (EndsOpen(entries_[insertAt - 1])) {
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                    MakeEntry(Kind::Other, {lineEndExtra_}));
    ++insertAt;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
}

std::optional<std::string> RegDocument::FullKeyPath(std::string_view root, std::string_view path) {
  std::string full;
  for (std::string_view name : kRootNames) {
    if (EqualNoCase(root, name)) full = name;
  }
  if (full.empty()) return std::nullopt;
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return full;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    const std::string_view part = path.substr(start, end - start);
    // An empty part, as from A\\B, or a part with control bytes makes the whole path invalid.
    if (part.empty() || !CanWriteName(part)) return std::nullopt;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  full += '\\';
  full += path;
  return full;
}

std::string RegDocument::PathBelowRoot(std::string_view full) {
  const std::size_t slash = full.find('\\');
  return slash == std::string_view::npos ? std::string() : std::string(full.substr(slash + 1));
}

RegDocument::Entry RegDocument::MakeEntry(Kind kind, std::vector<std::string> lines) const {
  Entry entry;
  entry.kind = kind;
  entry.lines = std::move(lines);
  return entry;
}

// A Value whose last line still ends in a backslash had its data cut short.
bool RegDocument::EndsOpen(const Entry& entry) {
  return entry.kind == Kind::Value &&
         EndsWithContinuation(WithoutCarriageReturn(entry.lines.back()));
}

// A blank line is a one-line Other entry of blanks only, a '\r' ignored.
bool RegDocument::IsBlank(const Entry& entry) {
  return entry.kind == Kind::Other && entry.lines.size() == 1 &&
         Trim(WithoutCarriageReturn(entry.lines.front())).empty();
}

std::optional<std::size_t> RegDocument::LastValueIndex(std::string_view foldedKey,
                                                       std::string_view foldedName) const {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    const Entry& entry = entries_[i];
    if (entry.kind == Kind::Value && entry.foldedKey == foldedKey &&
        entry.foldedName == foldedName) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> RegDocument::LastKeyIndex(std::string_view foldedKey) const {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].kind == Kind::Key && entries_[i].foldedKey == foldedKey) return i;
  }
  return std::nullopt;
}

void RegDocument::AppendBlock(std::string_view key, std::optional<Entry> value) {
  // A document already ending in a blank line gets no second one.
  if (entries_.empty() || !IsBlank(entries_.back())) {
    entries_.push_back(MakeEntry(Kind::Other, {lineEndExtra_}));
  }
  // The header keeps the caller's spelling of the key; only foldedKey is folded for matching.
  Entry header = MakeEntry(Kind::Key, {"[" + std::string(key) + "]" + lineEndExtra_});
  header.foldedKey = Fold(key);
  entries_.push_back(std::move(header));
  if (value) entries_.push_back(std::move(*value));
  entries_.push_back(MakeEntry(Kind::Other, {lineEndExtra_}));
}

}  // namespace platform::registry
