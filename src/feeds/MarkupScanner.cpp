/*
 * Splits a document into markup tokens on demand: each Next call starts at the cursor at_ and
 * returns one text run, CDATA section, start or end tag, or End. Comments, processing instructions
 * and document type declarations are skipped. Any of these left unclosed yields Truncated, and
 * Finish then moves the cursor to the end so that every later call returns End. Text comes back
 * raw, with its references still in it. AttributeValue reads one value out of a start tag's
 * attribute text, and PrefixOf and LocalNameOf split a tag name at its first colon.
 */
#include "feeds/MarkupScanner.h"

#include "feeds/CharacterReferences.h"

namespace feeds {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool BeginsName(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

MarkupToken MarkupScanner::Finish(MarkupToken::Kind kind) {
  at_ = document_.size();
  MarkupToken token;
  token.kind = kind;
  return token;
}

MarkupToken MarkupScanner::Next() {
  for (;;) {
    if (at_ >= document_.size()) return Finish(MarkupToken::Kind::End);
    const std::string_view rest = document_.substr(at_);
    if (rest[0] != '<') {
      // With no further "<" the text runs to the end, since substr with npos takes the rest.
      const std::size_t length = rest.find('<');
      MarkupToken token;
      token.kind = MarkupToken::Kind::Text;
      token.text = rest.substr(0, length);
      at_ += token.text.size();
      return token;
    }
    if (rest.starts_with("<!--")) {
      // The search starts after "<!--", so "<!-->" is not counted as closed by its own dashes.
      const std::size_t close = rest.find("-->", 4);
      if (close == std::string_view::npos) return Finish(MarkupToken::Kind::Truncated);
      at_ += close + 3;
      continue;
    }
    if (rest.starts_with("<![CDATA[")) {
      const std::size_t close = rest.find("]]>", 9);
      if (close == std::string_view::npos) return Finish(MarkupToken::Kind::Truncated);
      MarkupToken token;
      token.kind = MarkupToken::Kind::CData;
      token.text = rest.substr(9, close - 9);
      at_ += close + 3;
      return token;
    }
    if (rest.starts_with("<?")) {
      const std::size_t close = rest.find("?>", 2);
      if (close == std::string_view::npos) return Finish(MarkupToken::Kind::Truncated);
      at_ += close + 2;
      continue;
    }
    if (rest.starts_with("<!")) {
      // A document type declaration, with its internal subset in brackets when it has one.
      std::size_t close = rest.find_first_of("[>", 2);
      if (close != std::string_view::npos && rest[close] == '[') {
        // In "<!DOCTYPE x [<!ENTITY a 'b'>]>" the search goes to "]" first, so the ">" inside the
        // brackets does not end the declaration.
        close = rest.find("]", close);
        if (close != std::string_view::npos) close = rest.find('>', close);
      }
      if (close == std::string_view::npos) return Finish(MarkupToken::Kind::Truncated);
      at_ += close + 1;
      continue;
    }
    // After "</" the name starts one character later; "a < 3" or "<1" makes the "<" a
    // one-character text token.
    const bool endTag = rest.size() > 1 && rest[1] == '/';
    const std::size_t nameAt = endTag ? 2 : 1;
    if (nameAt >= rest.size() || !BeginsName(rest[nameAt])) {
      // An "<" that begins no tag is text.
      MarkupToken token;
      token.kind = MarkupToken::Kind::Text;
      token.text = rest.substr(0, 1);
      ++at_;
      return token;
    }
    return Tag();
  }
}

MarkupToken MarkupScanner::Tag() {
  const std::string_view rest = document_.substr(at_);
  const bool endTag = rest[1] == '/';
  std::size_t at = endTag ? 2 : 1;
  const std::size_t nameAt = at;
  while (at < rest.size() && !IsSpace(rest[at]) && rest[at] != '>' && rest[at] != '/') ++at;
  MarkupToken token;
  token.kind = endTag ? MarkupToken::Kind::EndTag : MarkupToken::Kind::StartTag;
  token.name = rest.substr(nameAt, at - nameAt);
  const std::size_t attributesAt = at;
  char quote = 0;
  // A ">" inside quotes does not end the tag, so in <a title="x>y"> the tag ends only after the
  // second quote.
  for (; at < rest.size(); ++at) {
    const char c = rest[at];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (at >= rest.size()) return Finish(MarkupToken::Kind::Truncated);
  std::string_view attributes = rest.substr(attributesAt, at - attributesAt);
  // A trailing "/" marks a start tag as self-closing and is dropped from the attributes; for an
  // end tag it is only dropped.
  if (!attributes.empty() && attributes.back() == '/') {
    token.selfClosing = !endTag;
    attributes.remove_suffix(1);
  }
  // End tags keep no attributes, and the cursor moves past the ">".
  if (!endTag) token.attributes = attributes;
  at_ += at + 1;
  return token;
}

std::optional<std::string> AttributeValue(std::string_view attributes, std::string_view name) {
  std::size_t at = 0;
  // Each round reads one name, then an optional "=" and value; a name matches only exactly, prefix
  // and case included, and the first match wins.
  while (at < attributes.size()) {
    while (at < attributes.size() && IsSpace(attributes[at])) ++at;
    const std::size_t nameAt = at;
    while (at < attributes.size() && !IsSpace(attributes[at]) && attributes[at] != '=') ++at;
    const std::string_view found = attributes.substr(nameAt, at - nameAt);
    while (at < attributes.size() && IsSpace(attributes[at])) ++at;
    if (at >= attributes.size() || attributes[at] != '=') {
      if (found.empty()) ++at;  // a stray character: step over it
      continue;                 // an attribute without a value
    }
    ++at;
    while (at < attributes.size() && IsSpace(attributes[at])) ++at;
    std::string_view value;
    if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
      // A quoted value runs to the same quote, and an unclosed quote ends the whole lookup empty.
      // An unquoted value runs to the next blank.
      const std::size_t close = attributes.find(attributes[at], at + 1);
      if (close == std::string_view::npos) return std::nullopt;
      value = attributes.substr(at + 1, close - at - 1);
      at = close + 1;
    } else {
      const std::size_t valueAt = at;
      while (at < attributes.size() && !IsSpace(attributes[at])) ++at;
      value = attributes.substr(valueAt, at - valueAt);
    }
    // The value is returned decoded, so href='a?b=1&amp;c=2' gives "a?b=1&c=2".
    if (found == name) return DecodeReferences(value);
  }
  return std::nullopt;
}

// "atom:link" gives "atom" here and "link" from LocalNameOf; with no colon the prefix is empty and
// the local name is the whole name.
std::string_view PrefixOf(std::string_view qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? std::string_view{} : qualifiedName.substr(0, colon);
}

std::string_view LocalNameOf(std::string_view qualifiedName) {
  const std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

}  // namespace feeds
