// The core's answers, and that the dialog's reading of them gets every field back exactly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FixtureDirectory.h"
#include "feeds/DirectoryLists.h"
#include "rssdir/DirectoryResponder.h"
#include "rssdir/NewsDirectoryLoader.h"

namespace {

using rssdir::DirectoryAnswer;
using rssdir::DirectoryResponder;
using namespace rssdir_test;
using feeds::DirectoryCategory;
using feeds::DirectoryFeed;
using feeds::ReadCategoryList;
using feeds::ReadFeedList;

// The content type every list answer carries, whether the list has items or is empty.
const std::string kXml = "text/xml; charset=utf-8";

// Each test builds its own responder from the small fixture file.
DirectoryResponder FixtureResponder() {
  return DirectoryResponder(rssdir::LoadNewsDirectoryFile(kFixtureFile));
}

// Parameters other than category_id are ignored, in either order. Each answer must be status 200
// with the XML type and a body equal to the fixture bytes.
TEST(RssdirResponder, AnswersBothListsWithExactBytes) {
  const DirectoryResponder responder = FixtureResponder();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/rssdir/category.php", kFixtureCategoryList},
      {"/rssdir/category.php?ignored=1", kFixtureCategoryList},
      {"/rssdir/rsslist.php?category_id=3", kFixtureFeedList3},
      {"/rssdir/rsslist.php?category_id=17", kFixtureFeedList17},
      {"/rssdir/rsslist.php?category_id=17&lang=en", kFixtureFeedList17},
      {"/rssdir/rsslist.php?lang=en&category_id=3", kFixtureFeedList3},
  };
  for (const auto& [target, body] : cases) {
    EXPECT_EQ(responder.Respond(target), (DirectoryAnswer{200, kXml, body})) << target;
  }
}

// An id matches only as the exact text of a single category_id. Besides the fixture's unknown ids,
// a 4000-digit id, a fragment, and blanks before or after the id all get the empty list with
// status 200, not an error.
TEST(RssdirResponder, UnknownOrMalformedIdsGetTheEmptyList) {
  const DirectoryResponder responder = FixtureResponder();
  std::vector<std::string> queries(std::begin(kUnknownIdQueries), std::end(kUnknownIdQueries));
  queries.push_back("?category_id=" + std::string(4000, '7'));
  queries.push_back("?category_id=3#top");
  queries.push_back("?category_id=3 ");
  queries.push_back("?category_id= 3");
  for (const std::string& query : queries) {
    EXPECT_EQ(responder.Respond("/rssdir/rsslist.php" + query),
              (DirectoryAnswer{200, kXml, kEmptyFeedList}))
        << query;
  }
}

// Only the two exact paths answer. A trailing slash, other case, extra suffix, percent-encoded
// letter, missing or doubled leading slash, or encoded "?" each gives 404, with a body holding no
// markup.
TEST(RssdirResponder, OtherPathsAreNotFound) {
  const DirectoryResponder responder = FixtureResponder();
  for (const char* target : {"", "/", "/rssdir/", "/rssdir/category.php/", "/rssdir/Category.php",
                             "/rssdir/category.phpx", "/rssdir/rsslist.php3?category_id=3",
                             "/rssdir/%63ategory.php", "rssdir/category.php",
                             "/rssdir/category.php%3Fx", "//rssdir/category.php"}) {
    const DirectoryAnswer answer = responder.Respond(target);
    EXPECT_EQ(answer.status, 404) << target;
    EXPECT_EQ(answer.body.find("<"), std::string::npos) << target;
  }
}

// The dialog's readers get category names and ids, and feed titles and addresses, back unchanged
// from the responder's bytes. The empty list reads as no feeds.
TEST(RssdirResponder, TheDialogReadsBackEveryFieldOfTheFixture) {
  const DirectoryResponder responder = FixtureResponder();
  EXPECT_EQ(ReadCategoryList(responder.Respond("/rssdir/category.php").body),
            (std::vector<DirectoryCategory>{{"World News", "3"}, {"Tech \xe2\x80\x93 Wissen", "17"}}));
  // The "&" arrives raw, so the address the dialog stores is the one the publisher gave.
  EXPECT_EQ(ReadFeedList(responder.Respond("/rssdir/rsslist.php?category_id=3").body),
            (std::vector<DirectoryFeed>{{"Example World", "https://feeds.example.org/world.xml"},
                                        {"Example Search", "http://news.example.com/rss?q=world&lang=en"}}));
  EXPECT_TRUE(ReadFeedList(kEmptyFeedList).empty());
}

// For the shipped directory file, every category in order, and every feed of each, read back as
// loaded. Each category is asked for by the id the category list itself gave.
TEST(RssdirResponder, TheDialogReadsBackEveryFieldOfTheShippedDirectory) {
  const auto directory = rssdir::LoadNewsDirectoryFile(RSSDIR_DATA_FILE);
  const DirectoryResponder responder(directory);
  const auto categories = ReadCategoryList(responder.Respond("/rssdir/category.php").body);
  ASSERT_EQ(categories.size(), directory.Categories().size());
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const rssdir::Category& category = directory.Categories()[c];
    EXPECT_EQ(categories[c], (DirectoryCategory{category.name, category.id}));
    // The dialog appends the id exactly as listed.
    const auto feeds = ReadFeedList(responder.Respond("/rssdir/rsslist.php?category_id=" + categories[c].id).body);
    ASSERT_EQ(feeds.size(), category.feeds.size()) << category.name;
    for (std::size_t f = 0; f < feeds.size(); ++f) {
      EXPECT_EQ(feeds[f], (DirectoryFeed{category.feeds[f].title, category.feeds[f].address}));
    }
  }
}

}  // namespace
