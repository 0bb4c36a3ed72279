// The news directory's lists as the settings dialog reads them: by literal cuts, texts exactly
// as they stand, nothing when the root is not the list's, and no entry without its partner.
#include "feeds/DirectoryLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace feeds {
namespace {

// A label for the failure message, the document text, and the categories expected from it in
// order.
struct CategoryCase {
  const char* label;
  std::string document;
  std::vector<DirectoryCategory> expected;
};

// The rows show the rules. The root must begin with "<categories" followed by a blank. An XML
// declaration before the root hides the root. Texts come back unchanged, with entities and spaces
// kept. An item lacking a name or an id is dropped. An unclosed item is not read. A closing item
// tag alone still ends an entry.
TEST(DirectoryLists, CategoryList) {
  const std::vector<CategoryCase> cases = {
      {"two items under a root with an attribute",
       "<categories count=\"2\">\n<item><category>World News</category><id>3</id></item>\n"
       "<item><category>Tech</category><id>17</id></item>\n</categories>\n",
       {{"World News", "3"}, {"Tech", "17"}}},
      {"texts as they stand, entities and blanks kept",
       "<categories n=\"1\"><item><category> B&amp;B </category><id>0x1</id></item></categories>",
       {{" B&amp;B ", "0x1"}}},
      {"an XML declaration first hides the root", "<?xml version=\"1.0\"?>\n<categories n=\"1\">"
       "<item><category>A</category><id>1</id></item></categories>", {}},
      {"a root without a blank after its name is not the root",
       "<categories><item><category>A</category><id>1</id></item></categories>", {}},
      {"the other list's root", "<rsslist n=\"1\"><item><category>A</category><id>1</id></item></rsslist>", {}},
      {"an item without its name or its id is left out",
       "<categories n=\"3\"><item><id>5</id></item><item><category>B</category></item>"
       "<item><category>C</category><id>7</id></item></categories>",
       {{"C", "7"}}},
      {"an item that is never closed is not read",
       "<categories n=\"2\"><item><category>A</category><id>1</id></item><item><category>B</category><id>2</id>",
       {{"A", "1"}}},
      {"a closing item tag without an opening one still closes a cut",
       "<categories n><category>A</category><id>1</id></item>", {{"A", "1"}}},
      {"an empty document", "", {}},
  };
  for (const CategoryCase& c : cases) EXPECT_EQ(ReadCategoryList(c.document), c.expected) << c.label;
}

// A label for the failure message, the document text, and the feeds expected from it in order.
struct FeedCase {
  const char* label;
  std::string document;
  std::vector<DirectoryFeed> expected;
};

// Titles and addresses are returned raw and in document order. An item without both is dropped. A
// bare rsslist root gives an empty list, and a categories root or an HTML page gives nothing.
TEST(DirectoryLists, FeedList) {
  const std::vector<FeedCase> cases = {
      {"titles and raw addresses in order",
       "<rsslist count=\"2\">\n<item><title>Example World</title><url>https://feeds.example.org/world.xml</url></item>\n"
       "<item><title>Search / _x_</title><url>http://news.example.com/rss?q=world&lang=en</url></item>\n</rsslist>\n",
       {{"Example World", "https://feeds.example.org/world.xml"},
        {"Search / _x_", "http://news.example.com/rss?q=world&lang=en"}}},
      {"an item without its address or its title is left out",
       "<rsslist category=\"5\"><item><url>http://a/</url></item><item><title>B</title><url>http://b/</url></item>"
       "<item><title>No address</title></item></rsslist>",
       {{"B", "http://b/"}}},
      {"the root alone is the empty list", "<rsslist count=\"0\">\n</rsslist>\n", {}},
      {"the category list's root", "<categories n=\"1\"><item><title>T</title><url>u</url></item></categories>", {}},
      {"an HTML page", "<html lang=\"en\"><body><item><title>T</title><url>u</url></item></body></html>", {}},
  };
  // Each row's label is added to the failure message, so a mismatch names its case.
  for (const FeedCase& c : cases) EXPECT_EQ(ReadFeedList(c.document), c.expected) << c.label;
}

}  // namespace
}  // namespace feeds
