/*
 * Gathers a title in pieces and finishes it. AddText decodes references as it appends, CDATA is
 * kept as it is, and of nested tags only a line break leaves a trace, a space. For HTML titles
 * Finish strips tags and then decodes again, so that the document text "&lt;b&gt;Hi&lt;/b&gt;
 * &amp;amp; x" gathers as "<b>Hi</b> &amp; x" and finishes as "Hi & x".
 */
#include "feeds/FeedText.h"

#include "feeds/CharacterReferences.h"

namespace feeds {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsLineBreakTag(std::string_view name) {
  return name.size() == 2 && (name[0] == 'b' || name[0] == 'B') && (name[1] == 'r' || name[1] == 'R');
}

}  // namespace

void FeedText::AddText(std::string_view raw) {
  std::size_t done = 0;
  for (std::size_t amp = raw.find('&'); amp != std::string_view::npos; amp = raw.find('&', done)) {
    gathered_.append(raw.substr(done, amp - done));
    std::size_t length = AppendReference(gathered_, raw.substr(amp));
    // A rejected "&" is kept as one character and the scan resumes right after it.
    if (length == 0) {
      gathered_ += '&';
      length = 1;
    }
    done = amp + length;
  }
  gathered_.append(raw.substr(done));
}

void FeedText::AddCData(std::string_view content) { gathered_.append(content); }

void FeedText::AddNestedTag(std::string_view localName) {
  if (IsLineBreakTag(localName)) gathered_ += ' ';
}

std::string WithoutHtmlTags(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  std::size_t done = 0;
  for (std::size_t open = html.find('<'); open != std::string_view::npos; open = html.find('<', done)) {
    out.append(html.substr(done, open - done));
    const std::string_view rest = html.substr(open);
    std::size_t close = std::string_view::npos;
    // For a comment, close is moved from the start of "-->" onto its ">", so the whole comment is
    // skipped.
    if (rest.starts_with("<!--")) {
      close = rest.find("-->");
      if (close != std::string_view::npos) close += 2;
    } else if (rest.size() > 1 && (IsAsciiLetter(rest[1]) || rest[1] == '/' || rest[1] == '!' || rest[1] == '?')) {
      close = rest.find('>');
    }
    // A tag with no closing ">" keeps its "<", and the rest of the text is then scanned as text.
    if (close == std::string_view::npos) {
      out += '<';
      done = open + 1;
      continue;
    }
    std::string_view name = rest.substr(1, close - 1);
    if (!name.empty() && name[0] == '/') name.remove_prefix(1);
    // "<br/>", "</BR>" and "<br class=x>" all reduce to the name "br" and leave a space.
    name = name.substr(0, name.find_first_of(" \t\r\n/"));
    if (IsLineBreakTag(name)) out += ' ';
    done = open + close + 1;
  }
  out.append(html.substr(done));
  return out;
}

std::string FeedText::Finish() const {
  // Typographic punctuation stays as the feed wrote it: the gadgets draw UTF-8.
  const std::string text = kind_ == Kind::Html ? DecodeReferences(WithoutHtmlTags(gathered_)) : gathered_;
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (const char c : text) {
    // Every byte up to and including the space counts as whitespace, while UTF-8 bytes are above
    // it and kept. Because a space is only pending once something has been written and is only
    // written before a later character, "  a \n b  " becomes "a b".
    if (static_cast<unsigned char>(c) <= ' ') {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return out;
}

}  // namespace feeds
