// Reading news documents: every common feed format and encoding, titles as text, and the
// documents that are not feeds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "feeds/NewsFeed.h"

namespace {

using Titles = std::vector<std::string>;

// Reads the file in binary mode so encoded bytes, byte order marks and line ends reach the reader
// unchanged. EXPECT_TRUE is used because a function that returns a value cannot use the fatal
// form. A missing file records a failure and yields an empty string, which ReadNewsDocument does
// not accept.
std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(LAGOONIA_TEST_DATA_DIR) + "/feeds/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Wraps the given item markup in an RSS 2.0 document. The channel part defaults to the title T,
// and passing "" gives a channel with no title.
std::string Rss(const std::string& items, const std::string& channel = "<title>T</title>") {
  return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>" + channel + items + "</channel></rss>";
}

TEST(NewsDocument, TheWorldExample) {
  const feeds::NewsReading reading = feeds::ReadNewsDocument(
      "<?xml version=\"1.0\"?><rss><channel><title>World</title><link>http://world.example/</link>"
      "<item><title>A</title></item><item><title>B</title></item><item><title>C</title></item>"
      "</channel></rss>");
  EXPECT_TRUE(reading.accepted);
  EXPECT_EQ(reading.name, "World");
  EXPECT_EQ(reading.link, "http://world.example/");
  EXPECT_EQ(reading.titles, (Titles{"A", "B", "C"}));
  // Two spaces, three asterisks and two spaces go before each title and after the last one, so
  // three titles give four separators.
  EXPECT_EQ(reading.line, "  ***  A  ***  B  ***  C  ***  ");
}

TEST(NewsDocument, AnEscapedAmpersandLosesNoHeadline) {
  // The expected values show that escaped ampersands, and a semicolon after a decoded one, neither
  // end nor split a headline. All four titles come through, and the link keeps its query with a
  // plain ampersand.
  const feeds::NewsReading reading = feeds::ReadNewsDocument(Fixture("ampersand-rss2.xml"));
  ASSERT_TRUE(reading.accepted);
  EXPECT_EQ(reading.name, "Business & Markets");
  EXPECT_EQ(reading.link, "https://news.example/business?edition=us&lang=en");
  EXPECT_EQ(reading.titles, (Titles{"AT&T cuts 500 jobs", "Markets calm", "Storm hits coast; thousands without power",
                                    "Last one"}));
  EXPECT_EQ(reading.line,
            "  ***  AT&T cuts 500 jobs  ***  Markets calm  ***  Storm hits coast; thousands without power  ***  "
            "Last one  ***  ");
}

TEST(NewsDocument, RdfItemsStandOutsideTheChannelAndItsImageIsNoHeadline) {
  // RSS 1.0 items stand beside the channel rather than inside it, and the image's title must not
  // be counted, so exactly two headlines are expected.
  const feeds::NewsReading reading = feeds::ReadNewsDocument(Fixture("rdf-rss1.xml"));
  ASSERT_TRUE(reading.accepted);
  EXPECT_EQ(reading.name, "Science Daily Digest");
  EXPECT_EQ(reading.link, "https://science.example/");
  EXPECT_EQ(reading.titles, (Titles{"Comet visible this week", "New species of frog found"}));
}

TEST(NewsDocument, AtomFeedEntriesAndTheirTitleTypes) {
  const feeds::NewsReading reading = feeds::ReadNewsDocument(Fixture("atom.xml"));
  ASSERT_TRUE(reading.accepted);
  EXPECT_EQ(reading.name, "Engineering & Design Blog");
  EXPECT_EQ(reading.link, "https://blog.example/");  // the alternate link, not the first
  // The expected titles show markup removed from one entry, while literal angle brackets survive
  // as text in another.
  EXPECT_EQ(reading.titles,
            (Titles{"Bold claim", "Using std::vector well", "Templates: <typename T> explained"}));
}

TEST(NewsDocument, AtomLinks) {
  const struct {
    const char* name;
    std::string links;
    const char* documentUrl;
    const char* expected;
  } cases[] = {
      {"alternate wins over an earlier self", "<link rel=\"self\" href=\"https://a/self\"/><link rel=\"alternate\" href=\"https://a/\"/>",
       "", "https://a/"},
      {"a link without rel is the alternate", "<link href=\"https://a/page\"/><link rel=\"alternate\" href=\"https://a/other\"/>",
       "", "https://a/page"},
      {"else the first link", "<link rel=\"self\" href=\"https://a/self\"/><link rel=\"hub\" href=\"https://hub/\"/>",
       "", "https://a/self"},
      {"none at all", "", "", ""},
      {"references in the address", "<link href=\"https://a/?x=1&amp;y=2\"/>", "", "https://a/?x=1&y=2"},
      {"relative to the host", "<link href=\"/blog/\"/>", "https://a.example/feeds/atom.xml?v=1", "https://a.example/blog/"},
      {"relative to the folder", "<link href=\"index.html\"/>", "https://a.example/feeds/atom.xml",
       "https://a.example/feeds/index.html"},
      {"relative to the scheme", "<link href=\"//cdn.example/x\"/>", "https://a.example/f", "https://cdn.example/x"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const feeds::NewsReading reading = feeds::ReadNewsDocument(
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>F</title>" + row.links +
            "<entry><title>E</title><link href=\"https://a/entry\"/></entry></feed>",
        "", row.documentUrl);
    ASSERT_TRUE(reading.accepted);
    EXPECT_EQ(reading.link, row.expected);
  }
}

// Each text serves as both the channel title and the item title, so both paths must clean it
// alike. The level of escaping matters: "&lt;b&gt;" becomes a real tag once the XML reference is
// read, and is dropped. "&amp;lt;div&amp;gt;" becomes "&lt;div&gt;", which then decodes to visible
// text. Whitespace runs fold to one space and the ends are trimmed, but a no-break space is kept.
TEST(NewsDocument, TitlesAreTextWhateverTheyAreWrittenIn) {
  const struct {
    const char* name;
    std::string title;
    const char* expected;
  } cases[] = {
      {"plain", "Plain words", "Plain words"},
      {"escaped ampersand then a semicolon", "AT&amp;T; the rest", "AT&T; the rest"},
      {"double escaping", "Tom &amp;amp; Jerry", "Tom & Jerry"},
      {"double escaped apostrophe", "Rock &amp;#39;n&amp;#39; roll", "Rock 'n' roll"},
      {"escaped markup is dropped", "&lt;b&gt;Bold&lt;/b&gt; claim", "Bold claim"},
      {"escaped line break is a space", "one&lt;br/&gt;two&lt;BR&gt;three", "one two three"},
      {"double escaped markup shows as text", "Use &amp;lt;div&amp;gt; here", "Use <div> here"},
      {"a less-than sign that begins no tag", "3 &lt; 4 and 5 &gt; 2", "3 < 4 and 5 > 2"},
      {"CDATA", "<![CDATA[Tom & Jerry <3]]>", "Tom & Jerry <3"},
      {"CDATA with markup and references", "<![CDATA[<i>Caf&eacute;</i> &amp; bar]]>", "Caf\xC3\xA9 & bar"},
      {"CDATA and text mixed", "Breaking: <![CDATA[A&B]]> now", "Breaking: A&B now"},
      {"bare ampersand", "R&D spending; up", "R&D spending; up"},
      {"unknown name stays", "The &foo; bar", "The &foo; bar"},
      {"numeric references", "It&#8217;s &#x201C;fine&#x201D;", "It\xE2\x80\x99s \xE2\x80\x9C" "fine\xE2\x80\x9D"},
      {"typographic apostrophe as written", "Don\xE2\x80\x99t panic", "Don\xE2\x80\x99t panic"},
      {"whitespace folded and trimmed", "\n   Two\t\tlines\r\n  here   ", "Two lines here"},
      {"no-break space is kept", "a&#160;b", "a\xC2\xA0" "b"},
      {"nested element of a careless feed", "Big <b>news</b> today", "Big news today"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const feeds::NewsReading reading =
        feeds::ReadNewsDocument(Rss("<item><title>" + row.title + "</title></item>", "<title>" + row.title + "</title>"));
    // ASSERT stops the row at once, so the name and title checks never run on a rejected document.
    ASSERT_TRUE(reading.accepted);
    EXPECT_EQ(reading.name, row.expected);
    EXPECT_EQ(reading.titles, Titles{row.expected});
  }
}

// Every row also requires line to equal NewsLine of the expected titles, the empty list included.
// Comments, a DOCTYPE with an internal subset, unmatched end tags and a quoted > inside an
// attribute must neither create nor hide items. The titles of image and textInput are not the
// channel's. A prefixed or namespace-free Atom feed is read, and the later unprefixed title in the
// prefixed feed changes nothing.
TEST(NewsDocument, ItemsAndChannelsOfEveryShape) {
  const struct {
    const char* name;
    std::string document;
    const char* title;
    const char* link;
    Titles titles;
  } cases[] = {
      {"no declaration", "<rss version=\"0.91\"><channel><title>T</title><item><title>x</title></item></channel></rss>",
       "T", "", {"x"}},
      {"items with attributes", Rss("<item rdf:about=\"1\"><title>one</title></item><item id=\"2\"><title>two</title></item>"),
       "T", "", {"one", "two"}},
      {"item without a title adds nothing", Rss("<item><description>d</description></item><item><title>real</title></item>"),
       "T", "", {"real"}},
      {"an empty title adds nothing", Rss("<item><title> </title></item><item><title/></item><item><title>x</title></item>"),
       "T", "", {"x"}},
      {"only the first title of an item", Rss("<item><title>first</title><title>second</title></item>"), "T", "", {"first"}},
      {"no items", Rss(""), "T", "", {}},
      {"channel without a title", Rss("<item><title>x</title></item>", ""), "", "", {"x"}},
      {"the channel's link is its first", Rss("", "<title>T</title><link> http://a/ </link><link>http://b/</link>"), "T",
       "http://a/", {}},
      {"link in CDATA", Rss("", "<title>T</title><link><![CDATA[http://a/?b=1&c=2]]></link>"), "T", "http://a/?b=1&c=2",
       {}},
      {"the image's and text input's titles are not the channel's",
       Rss("<item><title>x</title></item>",
           "<image><title>logo</title><link>http://img/</link></image><textInput><title>search</title></textInput>"
           "<title>T</title><link>http://t/</link>"),
       "T", "http://t/", {"x"}},
      {"comments, processing instructions and a document type",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<?xml-stylesheet href=\"s.xsl\"?>\n"
       "<!DOCTYPE rss [<!ENTITY x \"y\">]>\n<rss><channel><title>T</title><!-- <item><title>no</title></item> -->"
       "<item><title>yes</title></item></channel></rss>",
       "T", "", {"yes"}},
      {"a default namespace on rss", "<rss xmlns=\"http://backend.userland.com/rss2\"><channel><title>T</title>"
       "<item><title>x</title></item></channel></rss>", "T", "", {"x"}},
      {"an end tag that matches nothing is ignored", Rss("<item><title>a</title></p></item><item><title>b</title></item>"),
       "T", "", {"a", "b"}},
      {"an unclosed item is closed by the channel's end", Rss("<item><title>a</title>"), "T", "", {"a"}},
      {"single quotes and a > in an attribute", Rss("<item note='a>b'><title>x</title></item>"), "T", "", {"x"}},
      {"prefixed Atom", "<a:feed xmlns:a=\"http://www.w3.org/2005/Atom\"><a:title>T</a:title><a:entry><a:title>x</a:title>"
       "</a:entry><title>not Atom</title></a:feed>", "T", "", {"x"}},
      {"Atom without a namespace", "<feed><title>T</title><entry><title>x</title></entry></feed>", "T", "", {"x"}},
      {"self-closing root", "<rss/>", "", "", {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const feeds::NewsReading reading = feeds::ReadNewsDocument(row.document);
    ASSERT_TRUE(reading.accepted);
    EXPECT_EQ(reading.name, row.title);
    EXPECT_EQ(reading.link, row.link);
    EXPECT_EQ(reading.titles, row.titles);
    EXPECT_EQ(reading.line, feeds::NewsLine(row.titles));
  }
}

// Only a complete feed is accepted. Truncation after the items, or inside a tag, comment, CDATA
// section or the declaration, fails, as do HTML, JSON and other XML roots. The tag cut keeps four
// characters of "<title>Markets", so the text ends at "<tit".
TEST(NewsDocument, DocumentsThatAreNotWholeFeedsAreNotAccepted) {
  const std::string whole = Fixture("ampersand-rss2.xml");
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"empty", ""},
      {"whitespace", " \n\t "},
      {"html page", "<!DOCTYPE html><html><head><title>Oops</title></head><body>Not found</body></html>"},
      {"html without a document type", "<html><body><rss>no</rss></body></html>"},
      {"json", "{\"items\": [{\"title\": \"x\"}]}"},
      {"another XML document", "<?xml version=\"1.0\"?><error><title>Not found</title></error>"},
      {"declaration only", "<?xml version=\"1.0\"?>"},
      {"cut after the items", whole.substr(0, whole.find("</channel>"))},
      {"cut inside a tag", whole.substr(0, whole.find("<title>Markets") + 4)},
      {"cut inside a comment", "<rss><channel><title>T</title><!-- unfinished"},
      {"cut inside CDATA", "<rss><channel><title><![CDATA[T"},
      {"cut inside the declaration", "<?xml version=\"1.0\""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(feeds::ReadNewsDocument(row.document).accepted);
  }
}

// The content type is empty, so each fixture's encoding comes from the document itself, and every
// name and title must arrive as UTF-8.
TEST(NewsDocument, EncodingsBecomeUtf8) {
  const struct {
    const char* file;
    const char* contentType;
    const char* title;
    Titles titles;
  } cases[] = {
      {"latin1.xml", "", "Caf\xC3\xA9 du Monde",
       {"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e \xE2\x80\x9C" "for all\xE2\x80\x9D", "Na\xC3\xAFve approach"}},
      {"windows1252.xml", "", "Quotes \xE2\x80\x9Chere\xE2\x80\x9D",
       {"It\xE2\x80\x99s \xE2\x82\xAC 5 \xE2\x80\x93 cheap"}},
      {"latin9.xml", "", "Prix en \xE2\x82\xAC", {"\xC5\x92uvre et \xC5\xA0"}},
      {"japanese-utf8.xml", "", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9",
       {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE9\xA7\x85\xE3\x81\x8C\xE9\x96\x8B"
        "\xE6\xA5\xAD"}},
      {"utf16le-bom.xml", "", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9",
       {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE9\xA7\x85\xE3\x81\x8C\xE9\x96\x8B"
        "\xE6\xA5\xAD"}},
      {"koi8r.xml", "", "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8",
       {"\xD0\x9F\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB4\xD0\xB0 \xD0\xB2 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB5"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    const feeds::NewsReading reading = feeds::ReadNewsDocument(Fixture(row.file), row.contentType);
    ASSERT_TRUE(reading.accepted);
    EXPECT_EQ(reading.name, row.title);
    EXPECT_EQ(reading.titles, row.titles);
  }
}

// The same lone byte after "Caf" becomes a two-byte UTF-8 sequence when the HTTP charset names a
// single-byte encoding, quoted or not. With no charset it is invalid UTF-8 and turns into the
// replacement character. A declaration of utf-8 overrides an ISO-8859-1 header in the same way.
TEST(NewsDocument, TheDeclarationWinsOverTheHttpCharsetWhichWinsOverUtf8) {
  const std::string undeclared = "<rss><channel><title>Caf\xE9</title></channel></rss>";
  EXPECT_EQ(feeds::ReadNewsDocument(undeclared, "text/xml; charset=ISO-8859-1").name, "Caf\xC3\xA9");
  EXPECT_EQ(feeds::ReadNewsDocument(undeclared, "text/xml; charset=\"windows-1252\"").name, "Caf\xC3\xA9");
  // Without either, UTF-8: the lone byte is not valid there.
  EXPECT_EQ(feeds::ReadNewsDocument(undeclared, "text/xml").name, "Caf\xEF\xBF\xBD");
  const std::string declared = "<?xml version='1.0' encoding='utf-8'?>" + undeclared;
  EXPECT_EQ(feeds::ReadNewsDocument(declared, "text/xml; charset=ISO-8859-1").name, "Caf\xEF\xBF\xBD");
}

// In these rows each bad byte becomes one replacement character: three for the three-byte
// surrogate and four for the out-of-range sequence, while the valid four bytes stay as they are. A
// sequence cut short by the closing tag must not swallow that tag, so the next item's title "next"
// must still be read.
TEST(NewsDocument, InvalidBytesBecomeReplacementCharactersAndCutNothing) {
  const struct {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
      {"lead byte before the closing tag", "end\xE2", "end\xEF\xBF\xBD"},
      {"cut sequence before the closing tag", "end\xE2\x80", "end\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong form", "\xC0\xAFx", "\xEF\xBF\xBD\xEF\xBF\xBDx"},
      {"surrogate", "\xED\xA0\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},
      {"beyond Unicode", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"valid four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const feeds::NewsReading reading =
        feeds::ReadNewsDocument(Rss("<item><title>" + row.bytes + "</title></item><item><title>next</title></item>"));
    ASSERT_TRUE(reading.accepted);
    EXPECT_EQ(reading.titles, (Titles{row.expected, "next"}));
  }
}

}  // namespace
