#pragma once
// The small fixture directory and the exact bytes the service answers for it.
#include <string>

#include "rssdir/NewsDirectory.h"

namespace rssdir_test {

inline const std::string kFixtureFile = RSSDIR_FIXTURE_DIR "/small-directory.tsv";

inline const std::string kFixtureCategoryList =
    "<categories count=\"2\">\n"
    "<item><category>World News</category><id>3</id></item>\n"
    "<item><category>Tech \xe2\x80\x93 Wissen</category><id>17</id></item>\n"
    "</categories>\n";

// The address with "&" goes out as it stands: the dialog takes it without decoding.
inline const std::string kFixtureFeedList3 =
    "<rsslist count=\"2\">\n"
    "<item><title>Example World</title><url>https://feeds.example.org/world.xml</url></item>\n"
    "<item><title>Example Search</title><url>http://news.example.com/rss?q=world&lang=en</url>"
    "</item>\n"
    "</rsslist>\n";

inline const std::string kFixtureFeedList17 =
    "<rsslist count=\"1\">\n"
    "<item><title>Example Tech - Daily</title><url>https://tech.example.net/feed/</url></item>\n"
    "</rsslist>\n";

inline const std::string kEmptyFeedList = "<rsslist count=\"0\">\n</rsslist>\n";

// Ids that name no category of the fixture, each of which must get kEmptyFeedList. None holds
// "?", "#" or a blank, which would end the request target before the server saw them.
inline const std::string kUnknownIdQueries[] = {
    "",                                    // no query at all
    "?category_id=",                       // empty id
    "?category_id",                        // no "="
    "?category_id=4",                      // unknown number
    "?category_id=0",                      // the dialog's "User Defined"
    "?category_id=03",                     // same number, other text
    "?category_id=3.0",
    "?category_id=-3",
    "?category_id=%2B3",
    "?category_id=abc",                    // letters
    "?category_id=3a",
    "?category_id=99999999999999999999999999999999",  // far beyond any integer
    "?category_id=%33",                    // "3" percent-encoded: ids are compared as sent
    "?category_id=%ZZ",                    // broken escape
    "?category_id=%00",                    // encoded NUL
    "?category_id=%3Citem%3E",             // encoded markup
    "?category_id=<item>",
    "?category_id=3&category_id=17",       // two ids
    "?category_id=3&category_id=3",
    "?CATEGORY_ID=3",                      // parameter names are case-sensitive
    "?category_id=3%26x",
};

}  // namespace rssdir_test
