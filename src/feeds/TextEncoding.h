#pragma once
// Feed documents arrive in many encodings; everything after this step works on UTF-8.
#include <string>
#include <string_view>

namespace feeds {

// The document's bytes as UTF-8. The encoding is taken from a byte order mark, else from the
// XML declaration, else from `httpContentType`'s charset, else UTF-8. UTF-8, ISO-8859-1 (read
// as Windows-1252, as browsers do), ISO-8859-15, Windows-1252 and UTF-16 are our own; any other
// encoding the platform converts. Bytes that are not valid in the encoding become U+FFFD, one
// for each, so a bad byte never swallows the markup after it. The XML declaration is left in
// place (its encoding then no longer describes the text).
std::string DocumentToUtf8(std::string_view bytes, std::string_view httpContentType);

// The charset parameter of a Content-Type value, without quotes; empty when there is none.
std::string CharsetOfContentType(std::string_view contentType);

// The encoding named by the XML declaration at the start of `document`; empty when none.
std::string DeclaredEncoding(std::string_view document);

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace feeds
