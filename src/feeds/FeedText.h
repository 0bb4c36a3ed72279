#pragma once
// The text of a title element made fit for the ticker. A title is gathered piece by piece as
// the document is read (text with its character references, CDATA sections, the text of
// nested elements), then finished: titles that carry HTML lose their tags and have the
// references decoded that the HTML itself holds, and every title has its whitespace folded.
#include <string>
#include <string_view>

namespace feeds {

class FeedText {
 public:
  // Html: the content is HTML escaped into the document (RSS titles, Atom's type="html"), so
  // its tags are dropped and its own references decoded when finished. Plain: the content is
  // the text itself (Atom's type="text" and the text of type="xhtml").
  enum class Kind { Html, Plain };

  explicit FeedText(Kind kind) : kind_(kind) {}

  // Text as it stands in the document, its character references decoded.
  void AddText(std::string_view raw);
  // The content of a CDATA section, as it is.
  void AddCData(std::string_view content);
  // A nested element's start tag: its markup is dropped; a line break stands as a space.
  void AddNestedTag(std::string_view localName);

  // The finished text: tags dropped and references decoded for HTML, control characters as
  // spaces, runs of whitespace folded into one space, none at either end.
  std::string Finish() const;

 private:
  Kind kind_;
  std::string gathered_;
};

// `html` without its tags and comments ("<br>" stands as a space); an "<" that begins no tag
// stays. Character references are left alone.
std::string WithoutHtmlTags(std::string_view html);

}  // namespace feeds
