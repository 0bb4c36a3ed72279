// Reading a news document: no network, no gadget, so the fuzzer can take it alone.
#include <optional>
#include <utility>
#include <vector>

#include "feeds/FeedText.h"
#include "feeds/MarkupScanner.h"
#include "feeds/NewsFeed.h"
#include "feeds/TextEncoding.h"

namespace feeds {
namespace {

// The RDF name accepts an RDF root, the RSS 1.0 and 0.9 names accept RDF feed elements, and the
// two Atom names accept an Atom root; each is compared by exact value with a resolved binding.
constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kRss10Namespace = "http://purl.org/rss/1.0/";
constexpr std::string_view kRss090Namespace = "http://my.netscape.com/rdf/simple/0.9/";
constexpr std::string_view kAtomNamespace = "http://www.w3.org/2005/Atom";
constexpr std::string_view kAtom03Namespace = "http://purl.org/atom/ns#";

enum class Format { Rss, Rdf, Atom };

// What an open element is to the reader.
enum class Role { Channel, Item, ChannelTitle, ItemTitle, ChannelLink, Other };

// One entry of the open-element stack; bindings is how many entries it pushed on bindings_, so
// closing it pops exactly those.
struct OpenElement {
  std::string_view name;
  Role role;
  std::size_t bindings;  // how many namespace bindings it declared
};

// Views into the converted document text; later declarations sit at the back, so NamespaceOf finds
// the innermost binding first.
struct Binding {
  std::string_view prefix;  // empty: the default namespace
  std::string_view uri;
};

// True when the text before the first colon is nonempty and made only of letters, digits, "+", "-"
// and "."; "mailto:x" counts, "a/b:c" does not.
bool HasScheme(std::string_view address) {
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (const char c : address.substr(0, colon)) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && !other) return false;
  }
  return true;
}

// A relative address resolved against the document's own: by its scheme, its origin, or its
// folder.
std::string ResolveAddress(std::string_view address, std::string_view documentUrl) {
  const std::size_t schemeEnd = documentUrl.find("://");
  if (address.empty() || HasScheme(address) || schemeEnd == std::string_view::npos) return std::string(address);
  if (address.starts_with("//")) return std::string(documentUrl.substr(0, schemeEnd + 1)).append(address);
  const std::size_t pathStart = documentUrl.find_first_of("/?#", schemeEnd + 3);
  const std::string_view origin = documentUrl.substr(0, pathStart);
  if (address.starts_with("/")) return std::string(origin).append(address);
  std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : documentUrl.substr(pathStart);
  path = path.substr(0, path.find_first_of("?#"));
  // A nonempty path here begins with "/", so rfind always finds one; no path, or only a query,
  // gives the folder "/".
  const std::string_view folder = path.empty() ? std::string_view("/") : path.substr(0, path.rfind('/') + 1);
  return std::string(origin).append(folder).append(address);
}

// A one-use reader: Read walks the tokens once, keeping a stack of open elements with their roles,
// a stack of namespace bindings, and capture_, the title or link text being gathered.
class NewsReader {
 public:
  NewsReader(std::string_view document, std::string_view documentUrl)
      : scanner_(document), documentUrl_(documentUrl) {}

  NewsReading Read() {
    NewsReading reading;
    if (!ReadRoot()) return reading;
    // A self-closing root is already closed, so the loop does not run and the empty feed is
    // accepted.
    for (bool closed = rootClosed_; !closed;) {
      const MarkupToken token = scanner_.Next();
      switch (token.kind) {
        case MarkupToken::Kind::StartTag: Open(token); break;
        case MarkupToken::Kind::EndTag: closed = Close(token.name); break;
        case MarkupToken::Kind::Text:
          if (capture_) capture_->AddText(token.text);
          break;
        case MarkupToken::Kind::CData:
          if (capture_) capture_->AddCData(token.text);
          break;
        case MarkupToken::Kind::Truncated:
        case MarkupToken::Kind::End: return reading;  // the document stops before its end
      }
    }
    reading.accepted = true;
    reading.name = std::move(channelTitle_).value_or("");
    // The link is resolved only now, whether it came from an Atom href or from RSS link text; no
    // link resolves to empty.
    reading.link = ResolveAddress(channelLink_.value_or(""), documentUrl_);
    reading.titles = std::move(titles_);
    reading.line = NewsLine(reading.titles);
    return reading;
  }

 private:
  // The first element decides the format; any other document is not a feed.
  bool ReadRoot() {
    for (;;) {
      const MarkupToken token = scanner_.Next();
      if (token.kind == MarkupToken::Kind::Text) continue;
      // An end tag, CDATA, a truncated document or an empty one before any start tag means no
      // feed.
      if (token.kind != MarkupToken::Kind::StartTag) return false;
      const std::size_t bindings = Bind(token.attributes);
      const std::string_view local = LocalNameOf(token.name);
      const std::string_view uri = NamespaceOf(token.name);
      if (local == "rss") {
        format_ = Format::Rss;
      } else if (local == "RDF" && (uri == kRdfNamespace || PrefixOf(token.name) == "rdf")) {
        format_ = Format::Rdf;
      } else if (local == "feed" && (uri == kAtomNamespace || uri == kAtom03Namespace || uri.empty())) {
        format_ = Format::Atom;
      } else {
        return false;
      }
      feedNamespace_ = uri;
      rootClosed_ = token.selfClosing;
      // An Atom root is the channel itself; an RSS or RDF root is Other, and its channel is found
      // among its children by RoleOf.
      open_.push_back({token.name, format_ == Format::Atom ? Role::Channel : Role::Other, bindings});
      return true;
    }
  }

  std::size_t Bind(std::string_view attributes) {
    if (attributes.find("xmlns") == std::string_view::npos) return 0;
    std::size_t count = 0;
    std::size_t at = 0;
    while ((at = attributes.find("xmlns", at)) != std::string_view::npos) {
      std::size_t nameEnd = at + 5;
      std::string_view prefix;
      if (nameEnd < attributes.size() && attributes[nameEnd] == ':') {
        const std::size_t prefixEnd = attributes.find_first_of("= \t\r\n", nameEnd + 1);
        if (prefixEnd == std::string_view::npos) break;
        prefix = attributes.substr(nameEnd + 1, prefixEnd - nameEnd - 1);
        nameEnd = prefixEnd;
      }
      const std::string_view declaration = attributes.substr(at, nameEnd - at);
      at = nameEnd;
      if (declaration != "xmlns" && !declaration.starts_with("xmlns:")) continue;
      // The declared address, quoted; it holds no references in any feed we read.
      const std::size_t quote = attributes.find_first_of("\"'", nameEnd);
      if (quote == std::string_view::npos) break;
      const std::size_t close = attributes.find(attributes[quote], quote + 1);
      if (close == std::string_view::npos) break;
      bindings_.push_back({prefix, attributes.substr(quote + 1, close - quote - 1)});
      ++count;
      // Resuming after the value keeps a declared address from being searched for "xmlns" again.
      // Example: ` xmlns:atom="A"` binds "atom" to "A" and counts 1.
      at = close + 1;
    }
    return count;
  }

  std::string_view NamespaceOf(std::string_view qualifiedName) const {
    const std::string_view prefix = PrefixOf(qualifiedName);
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
      if (binding->prefix == prefix) return binding->uri;
    }
    return {};
  }

  // Whether an element is one of the feed format's own (so "dc:title" or "media:title" is not
  // a title).
  bool IsFeedElement(std::string_view qualifiedName, std::string_view local) const {
    if (LocalNameOf(qualifiedName) != local) return false;
    const std::string_view uri = NamespaceOf(qualifiedName);
    // RDF feed elements may use the RSS 1.0 or 0.9 name or none; other formats need exactly the
    // root's namespace, so with an Atom default namespace "title" qualifies and a title under
    // another bound prefix does not.
    if (format_ == Format::Rdf) return uri == kRss10Namespace || uri == kRss090Namespace || uri.empty();
    return uri == feedNamespace_;
  }

  Role RoleOf(const MarkupToken& tag, Role parent) {
    const std::string_view name = tag.name;
    switch (parent) {
      case Role::Other:
        // Only the root's direct children can be a channel or an item; anything deeper under an
        // Other element stays Other.
        if (open_.size() != 1) return Role::Other;
        // Children of the root: RSS's channel, RDF's channel and items (which stand outside
        // the channel there); the channel's image and text input are neither.
        if (IsFeedElement(name, "channel") && !seenChannel_) {
          seenChannel_ = true;
          return Role::Channel;
        }
        return IsFeedElement(name, "item") ? Role::Item : Role::Other;
      case Role::Channel:
        if (IsFeedElement(name, "title") && !channelTitle_) return Role::ChannelTitle;
        if (IsFeedElement(name, "link")) {
          if (format_ == Format::Atom) {
            // Atom's link carries its address in attributes, so it is read at once and the element
            // itself gathers no text.
            TakeAtomLink(tag.attributes);
            return Role::Other;
          }
          if (!channelLink_) return Role::ChannelLink;
        }
        return IsFeedElement(name, format_ == Format::Atom ? "entry" : "item") ? Role::Item : Role::Other;
      case Role::Item:
        // itemHasTitle_ is cleared when an item opens and set when its title finishes, so only
        // each item's first title is read.
        if (IsFeedElement(name, "title") && !itemHasTitle_) return Role::ItemTitle;
        return Role::Other;
      case Role::ChannelTitle:
      case Role::ItemTitle:
      case Role::ChannelLink: return parent;  // nested markup belongs to the text being read
    }
    return Role::Other;
  }

  // The feed's web page: the first alternate link, else the first link of any kind.
  void TakeAtomLink(std::string_view attributes) {
    const std::optional<std::string> href = AttributeValue(attributes, "href");
    if (!href) return;
    // A link without rel counts as alternate. Example: a "self" link, then an "alternate" one: the
    // first fills channelLink_, the second replaces it, and any later link changes nothing.
    const std::string rel = AttributeValue(attributes, "rel").value_or("alternate");
    if (rel == "alternate" && !atomAlternateSeen_) {
      atomAlternateSeen_ = true;
      channelLink_ = *href;
    } else if (!channelLink_) {
      channelLink_ = *href;
    }
  }

  FeedText::Kind TextKindOf(std::string_view attributes) const {
    // RSS and RDF titles are always read as HTML; Atom's follow their type attribute, where a
    // missing type, "text" or anything but the two HTML names gives Plain.
    if (format_ != Format::Atom) return FeedText::Kind::Html;
    const std::string type = AttributeValue(attributes, "type").value_or("text");
    return type == "html" || type == "text/html" ? FeedText::Kind::Html : FeedText::Kind::Plain;
  }

  void Open(const MarkupToken& tag) {
    const Role parent = open_.empty() ? Role::Other : open_.back().role;
    const std::size_t bindings = Bind(tag.attributes);
    const Role role = RoleOf(tag, parent);
    // Binding came first so the tag's own declarations resolve its name. A tag whose role equals
    // its parent's while text is being gathered is markup inside a title or link; only its local
    // name is passed on.
    if (role == parent && capture_) {
      capture_->AddNestedTag(LocalNameOf(tag.name));
    } else if (role == Role::ChannelTitle || role == Role::ItemTitle || role == Role::ChannelLink) {
      capture_.emplace(role == Role::ChannelLink ? FeedText::Kind::Plain : TextKindOf(tag.attributes));
    } else if (role == Role::Item) {
      itemHasTitle_ = false;
    }
    if (tag.selfClosing) {
      // A self-closing element never enters open_, so its bindings are dropped here and a
      // self-closing title or link finishes at once, except when it sits inside text being
      // gathered.
      if (role != parent || !capture_) Finished(role);
      bindings_.resize(bindings_.size() - bindings);
      return;
    }
    open_.push_back({tag.name, role, bindings});
  }

  // An end tag closes the innermost open element of its name and every element inside it; one
  // that matches nothing open is ignored. True when it closes the root.
  bool Close(std::string_view name) {
    std::size_t match = open_.size();
    while (match > 0 && open_[match - 1].name != name) --match;
    if (match == 0) return false;
    // Example: with rss, channel, item and title open, "</channel>" gives match 2 and pops title,
    // item and channel, finishing the title as it goes.
    while (open_.size() >= match) {
      const OpenElement element = open_.back();
      open_.pop_back();
      bindings_.resize(bindings_.size() - element.bindings);
      const Role parent = open_.empty() ? Role::Other : open_.back().role;
      if (element.role != parent) Finished(element.role);
    }
    return open_.empty();
  }

  void Finished(Role role) {
    switch (role) {
      case Role::ChannelTitle:
        // Even an empty value marks the channel title as taken, so RoleOf captures no later one;
        // the same holds for the link.
        channelTitle_ = capture_ ? capture_->Finish() : std::string();
        break;
      case Role::ChannelLink:
        channelLink_ = capture_ ? capture_->Finish() : std::string();
        break;
      case Role::ItemTitle:
        // Set for an empty title too, so a later title of the same item is still ignored.
        itemHasTitle_ = true;
        if (capture_) {
          std::string title = capture_->Finish();
          // An item whose title is empty adds nothing to the line.
          if (!title.empty()) titles_.push_back(std::move(title));
        }
        break;
      case Role::Channel:
      case Role::Item:
      case Role::Other: break;
    }
    if (role == Role::ChannelTitle || role == Role::ChannelLink || role == Role::ItemTitle) capture_.reset();
  }

  MarkupScanner scanner_;
  std::string_view documentUrl_;
  Format format_ = Format::Rss;
  std::string_view feedNamespace_;
  bool rootClosed_ = false;
  bool seenChannel_ = false;
  bool itemHasTitle_ = false;
  bool atomAlternateSeen_ = false;
  std::vector<OpenElement> open_;
  std::vector<Binding> bindings_;
  std::optional<FeedText> capture_;
  std::optional<std::string> channelTitle_;
  std::optional<std::string> channelLink_;
  std::vector<std::string> titles_;
};

}  // namespace

std::string NewsLine(const std::vector<std::string>& titles) {
  std::size_t size = std::string_view(kNewsSeparator).size();
  // Exact size: the separator once, then each title with its own. Example: titles "A" and "B" give
  // "  ***  A  ***  B  ***  ", 23 characters; no titles give the separator alone.
  for (const std::string& title : titles) size += title.size() + std::string_view(kNewsSeparator).size();
  std::string line;
  line.reserve(size);
  line += kNewsSeparator;
  for (const std::string& title : titles) {
    line += title;
    line += kNewsSeparator;
  }
  return line;
}

NewsReading ReadNewsDocument(std::string_view document, std::string_view contentType, std::string_view documentUrl) {
  // The converted text lives until Read returns, which matters because the scanner, bindings and
  // namespace views all point into it; the reading itself holds only its own strings.
  const std::string text = DocumentToUtf8(document, contentType);
  return NewsReader(text, documentUrl).Read();
}

}  // namespace feeds
