#pragma once
// A forward-only reader of markup for feed documents: tags, text and CDATA sections in document
// order, each found by one scan forward from where the last one ended, so reading a document
// costs time in proportion to its size. It is lenient where feeds are careless (an "<" that
// begins no tag is text, end tags need not match) and tells when a document stops in the
// middle of a tag, comment or CDATA section.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace feeds {

struct MarkupToken {
  enum class Kind {
    StartTag,   // `name`, `attributes`, `selfClosing`
    EndTag,     // `name`
    Text,       // `text`, character references not decoded
    CData,      // `text`, the section's content
    Truncated,  // the document ends inside markup
    End,
  };
  Kind kind = Kind::End;
  std::string_view name;        // qualified, as written ("title", "atom:link")
  std::string_view attributes;  // the start tag's text after its name
  bool selfClosing = false;
  std::string_view text;
};

class MarkupScanner {
 public:
  explicit MarkupScanner(std::string_view document) : document_(document) {}
  // The next token; comments, processing instructions and declarations are skipped. After
  // Truncated or End, End again.
  MarkupToken Next();

 private:
  MarkupToken Finish(MarkupToken::Kind kind);
  MarkupToken Tag();

  std::string_view document_;
  std::size_t at_ = 0;
};

// The value of the attribute `name` in a start tag's `attributes`, its character references
// decoded; nothing when the attribute is absent.
std::optional<std::string> AttributeValue(std::string_view attributes, std::string_view name);

// The prefix of a qualified name ("atom" of "atom:link"; empty without one) and its local part.
std::string_view PrefixOf(std::string_view qualifiedName);
std::string_view LocalNameOf(std::string_view qualifiedName);

}  // namespace feeds
