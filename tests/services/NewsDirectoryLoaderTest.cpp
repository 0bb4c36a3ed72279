// The data loader: what it accepts, what it refuses (with the line), and the shipped data.
#include <gtest/gtest.h>

#include <cctype>
#include <vector>
#include <ostream>
#include <set>
#include <string>

#include "rssdir/NewsDirectoryLoader.h"

namespace {

using rssdir::NewsDirectoryError;
using rssdir::ParseNewsDirectory;

// A feed line the loader accepts; tests place it after a category line so the only fault left is
// the one under test, and used alone it is a feed that comes before any category.
const std::string kGoodFeed = "feed\tA Feed\thttps://a.example/rss\n";

std::string OneCategory(const std::string& id, const std::string& name) {
  return "category\t" + id + "\t" + name + "\n" + kGoodFeed;
}

std::string OneFeed(const std::string& title, const std::string& address) {
  return "category\t1\tNews\nfeed\t" + title + "\t" + address + "\n";
}

// One text the loader must refuse: the line the error must name (0 when the fault lies in the file
// as a whole, such as having no categories) and a piece of text its message must contain.
struct Refusal {
  std::string label;
  std::string text;
  std::size_t line;
  std::string reason_fragment;
};

// Lets GoogleTest show a failing parameter by its label rather than by the raw text, which may
// hold control bytes or broken UTF-8.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.label; }

class RssdirRefusedData : public testing::TestWithParam<Refusal> {};

// Passes only when parsing throws NewsDirectoryError with both the expected line and the expected
// fragment in its message; the full message is printed with either mismatch.
TEST_P(RssdirRefusedData, IsRefusedWithItsLine) {
  const Refusal& refusal = GetParam();
  try {
    ParseNewsDirectory(refusal.text);
    // FAIL returns from the test, so it is reached only when the text was accepted.
    FAIL() << "accepted: " << refusal.label;
  } catch (const NewsDirectoryError& error) {
    EXPECT_EQ(error.Line(), refusal.line) << error.what();
    EXPECT_NE(std::string(error.what()).find(refusal.reason_fragment), std::string::npos)
        << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    RssdirLoader, RssdirRefusedData,
    testing::Values(
        // The file's structure.
        Refusal{"empty", "", 0, "no categories"},
        Refusal{"comments only", "# nothing\n\n", 0, "no categories"},
        Refusal{"feed first", kGoodFeed, 1, "before any category"},
        Refusal{"last category empty", "category\t1\tA\n", 1, "has no feeds"},
        Refusal{"middle category empty",
                "category\t1\tA\n" + kGoodFeed + "category\t2\tB\ncategory\t3\tC\n" + kGoodFeed,
                3, "has no feeds"},
        Refusal{"unknown kind", "categry\t1\tA\n" + kGoodFeed, 1, "must begin with"},
        Refusal{"blanks for tabs", "category 1 A\n" + kGoodFeed, 1, "must begin with"},
        Refusal{"category too short", "category\t1\n" + kGoodFeed, 1, "category line is"},
        Refusal{"category too long", "category\t1\tA\tB\n" + kGoodFeed, 1, "category line is"},
        Refusal{"feed too short", "category\t1\tA\nfeed\tT\n", 2, "feed line is"},
        Refusal{"feed too long", "category\t1\tA\nfeed\tT\thttps://a.example/\tx\n", 2,
                "feed line is"},
        // Ids: plain digits, so the dialog can append them to an address as they are.
        Refusal{"empty id", OneCategory("", "A"), 1, "category id"},
        Refusal{"id zero", OneCategory("0", "A"), 1, "User Defined"},
        Refusal{"leading zero", OneCategory("07", "A"), 1, "leading zero"},
        Refusal{"letters", OneCategory("a1", "A"), 1, "not decimal digits"},
        Refusal{"sign", OneCategory("-1", "A"), 1, "not decimal digits"},
        Refusal{"blank in id", OneCategory("1 ", "A"), 1, "not decimal digits"},
        Refusal{"ampersand in id", OneCategory("1&x=2", "A"), 1, "not decimal digits"},
        Refusal{"too many digits", OneCategory("1234567890", "A"), 1, "too long"},
        Refusal{"id twice", OneCategory("1", "A") + OneCategory("1", "B"), 3, "used twice"},
        // Names and titles: taken between markers as they stand, so nothing a cut could trip on.
        Refusal{"empty name", OneCategory("1", ""), 1, "empty"},
        Refusal{"leading blank", OneCategory("1", " A"), 1, "blank"},
        Refusal{"trailing blank", OneCategory("1", "A "), 1, "blank"},
        Refusal{"closing marker in name", OneCategory("1", "A</category>B"), 1, "\"<\""},
        Refusal{"item marker in name", OneCategory("1", "A<item>"), 1, "\"<\""},
        Refusal{"greater-than", OneCategory("1", "A>B"), 1, "\">\""},
        Refusal{"ampersand in name", OneCategory("1", "Arts & Books"), 1, "\"&\""},
        Refusal{"entity in name", OneCategory("1", "Arts &amp; Books"), 1, "\"&\""},
        Refusal{"control byte", OneCategory("1", std::string("A\x01" "B")), 1, "control"},
        Refusal{"delete byte", OneCategory("1", "A\x7f"), 1, "control"},
        Refusal{"broken UTF-8", OneCategory("1", "Caf\xe9"), 1, "UTF-8"},
        Refusal{"overlong UTF-8", OneCategory("1", "A\xc0\xaf" "B"), 1, "UTF-8"},
        Refusal{"truncated UTF-8", OneCategory("1", "A\xe2\x80"), 1, "UTF-8"},
        Refusal{"UTF-8 surrogate", OneCategory("1", "A\xed\xa0\x80"), 1, "UTF-8"},
        Refusal{"beyond U+10FFFF", OneCategory("1", "A\xf4\x90\x80\x80"), 1, "UTF-8"},
        Refusal{"overlong three bytes", OneCategory("1", "A\xe0\x80\xaf"), 1, "UTF-8"},
        Refusal{"name too long", OneCategory("1", std::string(201, 'n')), 1, "longer"},
        Refusal{"the dialog's own name", OneCategory("1", "User Defined"), 1, "dialog's own"},
        Refusal{"name twice", OneCategory("1", "A") + OneCategory("2", "A"), 3, "used twice"},
        Refusal{"marker in title", OneFeed("News</title><url>x", "https://a.example/"), 2,
                "\"<\""},
        Refusal{"ampersand in title", OneFeed("Q&A", "https://a.example/"), 2, "\"&\""},
        Refusal{"title twice",
                OneFeed("T", "https://a.example/1") + "feed\tT\thttps://a.example/2\n", 3,
                "used twice"},
        // Addresses: something the dialog can store and the ticker can fetch.
        Refusal{"no scheme", OneFeed("T", "feeds.example.org/rss"), 2, "http://"},
        Refusal{"other scheme", OneFeed("T", "ftp://a.example/rss"), 2, "http://"},
        Refusal{"script", OneFeed("T", "javascript:alert(1)"), 2, "http://"},
        Refusal{"no host", OneFeed("T", "https://"), 2, "no host"},
        Refusal{"empty host", OneFeed("T", "https:///rss"), 2, "no host"},
        Refusal{"blank", OneFeed("T", "https://a.example/my feed"), 2, "blank"},
        Refusal{"non-ASCII", OneFeed("T", "https://a.example/caf\xc3\xa9"), 2, "non-ASCII"},
        Refusal{"marker", OneFeed("T", "https://a.example/</url>"), 2, "\"<\""},
        Refusal{"quote", OneFeed("T", "https://a.example/\"x\""), 2, "\"\"\""},
        Refusal{"address twice",
                OneFeed("T", "https://a.example/1") + "feed\tU\thttps://a.example/1\n", 3,
                "used twice"}),
    [](const testing::TestParamInfo<Refusal>& info) {
      std::string name;
      // GoogleTest names allow only letters, digits and underscores, so every other character
      // becomes '_': "the dialog's own name" gives "the_dialog_s_own_name". Labels must still
      // differ after this mapping.
      for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Comment lines, empty lines and a line of only a blank, a tab and a blank are skipped, and
// categories keep the order of the file rather than of their ids (20 before 4).
TEST(RssdirLoader, ReadsCategoriesAndFeedsInFileOrder) {
  const auto directory = ParseNewsDirectory(
      "# comment\n"
      "\n"
      "category\t20\tWorld\n"
      "feed\tFirst\thttps://one.example/rss\n"
      "feed\tSecond\thttp://two.example/rss?a=1&b=2\n"
      " \t \n"
      "category\t4\tScience\n"
      "feed\tThird\thttps://one.example/rss\n");
  ASSERT_EQ(directory.Categories().size(), 2u);
  const auto& world = directory.Categories()[0];
  EXPECT_EQ(world.id, "20");
  EXPECT_EQ(world.name, "World");
  ASSERT_EQ(world.feeds.size(), 2u);
  EXPECT_EQ(world.feeds[1].title, "Second");
  // The "&" that names and titles may not hold is accepted inside an address's query, and the
  // address is kept as written.
  EXPECT_EQ(world.feeds[1].address, "http://two.example/rss?a=1&b=2");
  // One address in two categories is accepted, while "address twice" above refuses it within one
  // category.
  EXPECT_EQ(directory.Categories()[1].feeds[0].address, "https://one.example/rss")
      << "the same feed may stand in two categories";
  // FeedCount counts the feeds of every category, here 2 + 1.
  EXPECT_EQ(directory.FeedCount(), 3u);
  EXPECT_EQ(directory.FindCategory("4"), &directory.Categories()[1]);
  // FindCategory compares ids as text, so "04" does not find "4" and an empty id finds nothing; a
  // found category comes back as a pointer into Categories.
  EXPECT_EQ(directory.FindCategory("04"), nullptr);
  EXPECT_EQ(directory.FindCategory(""), nullptr);
}

TEST(RssdirLoader, AcceptsWindowsLineEndsAndByteOrderMarkWithoutKeepingThem) {
  // The byte order mark at the start and the carriage return ending each line are dropped, so
  // neither ends up in the id, name or address.
  const auto directory = ParseNewsDirectory(
      "\xef\xbb\xbf" "category\t1\tNews\r\nfeed\tTitle\thttps://a.example/rss\r\n");
  ASSERT_EQ(directory.Categories().size(), 1u);
  EXPECT_EQ(directory.Categories()[0].id, "1");
  EXPECT_EQ(directory.Categories()[0].name, "News");
  EXPECT_EQ(directory.Categories()[0].feeds[0].address, "https://a.example/rss");
}

TEST(RssdirLoader, KeepsUtf8NamesByteForByte) {
  // Two, three and four byte forms, at their limits too.
  const std::string name = "Caf\xc3\xa9 \xe2\x80\x93 \xf0\x9f\x8c\x8a \xc2\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf";
  // The name comes back unchanged, so each multi-byte form in it passes the same UTF-8 checks that
  // refuse the broken forms above.
  const auto directory = ParseNewsDirectory(OneCategory("1", name));
  EXPECT_EQ(directory.Categories()[0].name, name);
}

TEST(RssdirLoader, FileLoaderReportsUnreadableFiles) {
  // A path that does not exist and a path that is a directory both throw NewsDirectoryError, while
  // the small fixture in that directory loads with its two categories.
  EXPECT_THROW(rssdir::LoadNewsDirectoryFile("/nonexistent/rssdir.tsv"), NewsDirectoryError);
  EXPECT_THROW(rssdir::LoadNewsDirectoryFile(RSSDIR_FIXTURE_DIR), NewsDirectoryError);
  EXPECT_EQ(rssdir::LoadNewsDirectoryFile(RSSDIR_FIXTURE_DIR "/small-directory.tsv")
                .Categories()
                .size(),
            2u);
}

TEST(RssdirShippedData, HasTheRequiredCategoriesAndEnoughFeeds) {
  const auto directory = rssdir::LoadNewsDirectoryFile(RSSDIR_DATA_FILE);
  // The shipped file must hold at least 10 categories and 100 feeds in all, with at least 5 feeds
  // in each category.
  EXPECT_GE(directory.Categories().size(), 10u);
  EXPECT_GE(directory.FeedCount(), 100u);
  std::set<std::string> names;
  for (const auto& category : directory.Categories()) {
    names.insert(category.name);
    EXPECT_GE(category.feeds.size(), 5u) << category.name;
  }
  // Each of these names must be among the loaded categories; the set holds each name once, and the
  // loader already refuses a repeated name.
  for (const char* required :
       {"World", "Business", "Technology", "Science", "Sports", "Entertainment", "Health"}) {
    EXPECT_EQ(names.count(required), 1u) << required;
  }
}

TEST(RssdirShippedData, UsesHttpsWhereverThePublisherOffersIt) {
  // rss.cnn.com is the one feed host here that serves its feeds over plain HTTP only.
  const auto directory = rssdir::LoadNewsDirectoryFile(RSSDIR_DATA_FILE);
  std::set<std::string> addresses;
  for (const auto& category : directory.Categories()) {
    for (const auto& feed : category.feeds) {
      addresses.insert(feed.address);
      // Any plain-HTTP address must be on the one host named above; every other feed must use
      // https.
      if (feed.address.starts_with("http://")) {
        EXPECT_TRUE(feed.address.starts_with("http://rss.cnn.com/")) << feed.address;
      }
    }
  }
  // Comparing the set of addresses with FeedCount requires every address in the shipped file to be
  // unique across all categories, which is stricter than the loader, since it accepts one address
  // in two categories.
  EXPECT_EQ(addresses.size(), directory.FeedCount()) << "a feed is listed twice";
}

}  // namespace
