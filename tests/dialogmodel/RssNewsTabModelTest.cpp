// The RSS News tab's logic without a window: the model over a recording view, against a real
// lagoonia-rssdir and a real feed server on 127.0.0.1. What the lists, the title and the
// address hold after each handler, what the user saw while a request waited, and what reached
// the servers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogmodel/FakeDialogView.h"
#include "dialog/NewsServers.h"
#include "dialog/SettingsFile.h"
#include "dialogmodel/DialogModel.h"

namespace {

using dialog::DialogCheck;
using dialog::DialogField;
using dialog::DialogList;
using dialog_test::DirectoryService;
using dialog_test::DocumentServer;
using dialog_test::FakeDialogView;

// The title sits in CDATA yet holds entity references, and the first test expects "Tom & Jerry's
// News", so the model decodes them even there; the tab shows the channel's title and never "Item
// one".
constexpr const char* kFeed =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title><![CDATA[Tom &amp; Jerry&#039;s News]]></title>"
    "<item><title>Item one</title></item></channel></rss>";

class RssNewsTabModelTest : public ::testing::Test {
 protected:
  // XDG_CONFIG_HOME must point at the temporary home before Open stores values and FormCreate
  // loads them; both documents are served in every test, and tests add more with Set.
  RssNewsTabModelTest() {
    setenv("XDG_CONFIG_HOME", file_.Home().c_str(), 1);
    feeds_.Set("/feed.xml", kFeed);
    feeds_.Set("/page.html", "<html><head><title>A page</title></head><body></body></html>");
  }

  // A model loaded with the stored RSS_Url `address`, asking `directoryBase`.
  std::unique_ptr<dialog::DialogModel> Open(FakeDialogView& view, const std::string& address,
                                            const std::string& directoryBase, dialog_test::StoredValues extra = {}) {
    // Starting from the defaults, a test names only the address and `extra`; `extra` is applied
    // last, so its entries override both the defaults and RSS_Url.
    dialog_test::StoredValues values = dialog_test::Defaults();
    values["RSS_Url"] = address;
    for (const auto& [name, value] : extra) values[name] = value;
    file_.Store(values);
    // The values must be stored before the model is built, since FormCreate reads the file; the
    // directory base is set after FormCreate and before any showing, so the first TabSheet3Show
    // asks `directoryBase`.
    auto model = std::make_unique<dialog::DialogModel>(view);
    model->FormCreate();
    model->RssNews().SetDirectoryBase(directoryBase);
    return model;
  }

  // The test acts as the user: the selection changes in the view with no SetEntries and no
  // recorded Select, and then the category handler reads it as it would after a real pick.
  static void PickCategory(FakeDialogView& view, dialog::DialogModel& model, int position) {
    view.selected[DialogList::Category] = position;
    model.RssNews().ComboBox1CategoryChange();
  }

  dialog_test::SettingsFile file_;
  DocumentServer feeds_;
};

TEST_F(RssNewsTabModelTest, FirstShowingShowsTheCleanTitleAndTheServicesCategoriesOnce) {
  DirectoryService service;
  FakeDialogView view;
  auto model = Open(view, feeds_.Url("/feed.xml"), service.Base());
  // The flag is still set after loading, so the first showing is the one that fetches the
  // directory.
  ASSERT_TRUE(model->Values().RssDirectoryNotFetched);
  // Clearing here leaves only the calls made by this showing.
  view.calls.Clear();
  model->RssNews().TabSheet3Show();
  // The address first; then "Please wait..." while the requests run, the title, and the list.
  EXPECT_EQ(view.calls.Calls(), (std::vector<std::string>{
                                    "view.SetFieldText(0 " + feeds_.Url("/feed.xml") + ")",
                                    "view.SetFeedTitle(Please wait...)",
                                    "view.SetEntries(Category [Please wait...])",
                                    "view.Select(Category 0)",
                                    "view.SetFeedTitle(Tom & Jerry's News)",
                                    "view.SetEntries(Category [User Defined|World News|Technology])",
                                    "view.Select(Category 0)",
                                }));
  // ProcessPendingEvents runs while a request waits, which is how the placeholder texts get drawn.
  EXPECT_GE(view.pendingEventRuns, 1) << "the view repaints between the requests";
  EXPECT_FALSE(model->Values().RssDirectoryNotFetched);
  EXPECT_EQ(view.FieldText(DialogField::UrlNews), feeds_.Url("/feed.xml"));
  EXPECT_EQ(view.feedTitle, "Tom & Jerry's News");
  EXPECT_EQ(view.entries[DialogList::Category], (std::vector<std::string>{"User Defined", "World News", "Technology"}));
  EXPECT_EQ(view.Selected(DialogList::Category), 0);
  // The ids run parallel to the shown entries, with "0" for "User Defined". So position 1 ("World
  // News") stands for id 7, which is why picking 1 later asks rsslist.php?category_id=7.
  EXPECT_EQ(model->RssNews().ListBox1IdCategory(), (std::vector<std::string>{"0", "7", "15"}));
  EXPECT_EQ(service.Count("/rssdir/category.php"), 1u);
  EXPECT_EQ(feeds_.Count("/feed.xml"), 1u);

  // Another showing: the address again, no request, the lists kept.
  model->Values().RSS_Url = "http://example.invalid/other";
  // The working RSS_Url goes into the address field again, but with the flag cleared neither
  // server is asked, so each count stays at one.
  model->RssNews().TabSheet3Show();
  EXPECT_EQ(view.FieldText(DialogField::UrlNews), "http://example.invalid/other");
  EXPECT_EQ(service.Count("/rssdir/category.php"), 1u);
  EXPECT_EQ(feeds_.Count("/feed.xml"), 1u);
  EXPECT_EQ(view.entries[DialogList::Category].size(), 3u);
  EXPECT_TRUE(view.messages.empty());
}

TEST_F(RssNewsTabModelTest, APageThatIsNotAFeedOrANetworkFailureGivesNotAvailable) {
  DirectoryService service;
  // Three ways to get no feed: an HTML page, a 404 reply, and a closed port. Each gives "Not
  // Available" as the title, yet the category list is still filled from the directory service.
  const std::string cases[] = {feeds_.Url("/page.html"), feeds_.Url("/missing.xml") /* 404 body, no feed */,
                               "http://127.0.0.1:9/closed-port.xml"};
  for (const std::string& address : cases) {
    SCOPED_TRACE(address);
    FakeDialogView view;
    auto model = Open(view, address, service.Base());
    model->RssNews().TabSheet3Show();
    EXPECT_EQ(view.feedTitle, "Not Available");
    EXPECT_EQ(view.entries[DialogList::Category].size(), 3u) << "the directory is still read";
  }
}

// The first two cases show that an answer starting with an XML declaration, or whose root tag has
// no blank after "categories", yields no categories at all, only "User Defined" with id "0".
TEST_F(RssNewsTabModelTest, DirectoryAnswersThatAreNotTheExpectedListGiveOnlyUserDefined) {
  const struct {
    const char* name;
    std::string categories;
    std::vector<std::string> shown;
    std::vector<std::string> ids;
  } cases[] = {
      {"an XML declaration first",
       "<?xml version=\"1.0\"?>\n<categories count=\"1\"><item><category>A</category><id>1</id></item></categories>",
       {"User Defined"},
       {"0"}},
      {"a root tag without a blank", "<categories><item><category>A</category><id>1</id></item></categories>",
       {"User Defined"},
       {"0"}},
      {"items lacking an element are left out",
       "<categories count=\"4\"><item><id>1</id></item><item><category>Two</category><id>2</id></item>"
       "<item><category>Three</category></item><item><category>Four</category><id>4</id></item></categories>",
       {"User Defined", "Two", "Four"},
       {"0", "2", "4"}},
      {"names as they stand", "<categories x=\"\"><item><category>A/B & C_D \\ @E</category><id>3</id></item></categories>",
       {"User Defined", "A/B & C_D \\ @E"},
       {"0", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The feed server also answers as the directory here: Open is given feeds_.Base() as the
    // directory base, so category.php comes from feeds_.
    feeds_.Set("/rssdir/category.php", c.categories);
    FakeDialogView view;
    auto model = Open(view, feeds_.Url("/feed.xml"), feeds_.Base());
    model->RssNews().TabSheet3Show();
    EXPECT_EQ(view.entries[DialogList::Category], c.shown);
    EXPECT_EQ(model->RssNews().ListBox1IdCategory(), c.ids);
  }
}

TEST_F(RssNewsTabModelTest, ChoosingACategoryListsItsFeedsAndTakesTheFirst) {
  DirectoryService service;
  FakeDialogView view;
  auto model = Open(view, feeds_.Url("/feed.xml"), service.Base());
  auto& tab = model->RssNews();
  tab.TabSheet3Show();

  view.calls.Clear();
  // Position 1 is "World News", id 7, from the service's list.
  PickCategory(view, *model, 1);
  // "Please wait..." while the feed list is asked for.
  const std::vector<std::string> calls = view.calls.Calls();
  // The feed list is emptied, then shows one selected "Please wait..." entry while rsslist.php is
  // asked, and only then gets the real titles.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "view.SetEntries(TitleNews [])");
  EXPECT_EQ(calls[1], "view.SetEntries(TitleNews [Please wait...])");
  EXPECT_EQ(calls[2], "view.Select(TitleNews 0)");
  EXPECT_EQ(calls[3], "view.SetEntries(TitleNews [First Feed|Second Feed])");
  EXPECT_EQ(service.Count("/rssdir/rsslist.php?category_id=7"), 1u);
  EXPECT_EQ(view.entries[DialogList::TitleNews], (std::vector<std::string>{"First Feed", "Second Feed"}));
  EXPECT_EQ(view.Selected(DialogList::TitleNews), 0);
  EXPECT_EQ(view.feedTitle, "First Feed");
  // The first feed is taken at once: its title becomes the caption, and its address goes into both
  // the field and RSS_Url.
  EXPECT_EQ(view.FieldText(DialogField::UrlNews), "http://127.0.0.1:9/first.xml");
  EXPECT_EQ(model->Values().RSS_Url, "http://127.0.0.1:9/first.xml");

  view.selected[DialogList::TitleNews] = 1;
  tab.ComboBox2TitleNewsChange();
  EXPECT_EQ(view.feedTitle, "Second Feed");
  EXPECT_EQ(view.FieldText(DialogField::UrlNews), "http://127.0.0.1:9/second.xml");
  EXPECT_EQ(model->Values().RSS_Url, "http://127.0.0.1:9/second.xml");

  // A typed address becomes the working one; "User Defined" empties the feed list and keeps it.
  PickCategory(view, *model, 2);
  // The typed text is put straight into the field; UrlNewsChange is what copies it into RSS_Url.
  view.fields[DialogField::UrlNews] = "http://typed.example/feed";
  tab.UrlNewsChange();
  EXPECT_EQ(model->Values().RSS_Url, "http://typed.example/feed");
  // "User Defined" (id "0") makes no feed-list request. It empties the titles and their addresses,
  // and the typed address survives into the file that OK writes.
  PickCategory(view, *model, 0);
  EXPECT_TRUE(view.entries[DialogList::TitleNews].empty());
  EXPECT_TRUE(tab.ListBox1NewsUrl().empty());
  EXPECT_EQ(model->Values().RSS_Url, "http://typed.example/feed");
  EXPECT_EQ(service.Count("/rssdir/rsslist.php?category_id=0"), 0u);
  model->BTOKClick();
  EXPECT_EQ(file_.Load().at("RSS_Url"), dialog_test::StoredValue(std::string("http://typed.example/feed")));
}

TEST_F(RssNewsTabModelTest, AnEmptyOrFailedFeedListLeavesTheAddress) {
  // One category, "Gone" with id 5, sits at position 1 after "User Defined". Its feed list has no
  // items, so nothing is taken and the title is left empty.
  feeds_.Set("/rssdir/category.php",
             "<categories n=\"1\"><item><category>Gone</category><id>5</id></item></categories>");
  feeds_.Set("/rssdir/rsslist.php", "<rsslist category=\"5\">\n</rsslist>");
  FakeDialogView view;
  auto model = Open(view, feeds_.Url("/feed.xml"), feeds_.Base());
  auto& tab = model->RssNews();
  tab.TabSheet3Show();
  // A category without feeds: nothing to take.
  PickCategory(view, *model, 1);
  // The answer is set for the bare path, but the count is taken with the query the model adds.
  EXPECT_EQ(feeds_.Count("/rssdir/rsslist.php?category_id=5"), 1u);
  EXPECT_TRUE(view.entries[DialogList::TitleNews].empty());
  EXPECT_EQ(view.feedTitle, "");
  EXPECT_EQ(model->Values().RSS_Url, feeds_.Url("/feed.xml"));
  // The feed list's address now reaches nothing at all: the list says so.
  tab.SetDirectoryBase("http://127.0.0.1:9");
  PickCategory(view, *model, 1);
  // On failure the list gets a single selected "Not Available" entry with no address behind it
  // (ListBox1NewsUrl stays empty), so picking it at 322 only sets the caption.
  EXPECT_EQ(view.entries[DialogList::TitleNews], std::vector<std::string>{"Not Available"});
  EXPECT_EQ(view.Selected(DialogList::TitleNews), 0);
  EXPECT_EQ(view.feedTitle, "Not Available");
  EXPECT_EQ(model->Values().RSS_Url, feeds_.Url("/feed.xml"));
  EXPECT_TRUE(tab.ListBox1NewsUrl().empty());
  // Taking that entry changes nothing but the title shown.
  view.selected[DialogList::TitleNews] = 0;
  tab.ComboBox2TitleNewsChange();
  EXPECT_EQ(view.feedTitle, "Not Available");
  EXPECT_EQ(model->Values().RSS_Url, feeds_.Url("/feed.xml"));
  EXPECT_TRUE(view.messages.empty());
}

TEST_F(RssNewsTabModelTest, TheLastCategoryChosenWinsOverAFeedListStillAwaited) {
  feeds_.Set("/rssdir/category.php",
             "<categories n=\"2\"><item><category>Slow</category><id>1</id></item>"
             "<item><category>Quick</category><id>2</id></item></categories>");
  const std::string slow = "/rssdir/rsslist.php?category_id=1";
  const std::string quick = "/rssdir/rsslist.php?category_id=2";
  // Set with true, Slow's list is the reply this test treats as still awaited while whilePending
  // runs.
  feeds_.Set(slow, "<rsslist c=\"1\"><item><title>Slow Feed</title><url>http://slow.example/</url></item></rsslist>",
             true);
  feeds_.Set(quick,
             "<rsslist c=\"2\"><item><title>Quick Feed</title><url>http://quick.example/</url></item></rsslist>");
  const struct {
    const char* name;
    int later;  // the category chosen while Slow's list is awaited
    std::vector<std::string> titles;
    std::string caption;
    std::string address;  // empty: the stored address, kept
    std::size_t quickRequests;
  } cases[] = {
      {"another category", 2, {"Quick Feed"}, "Quick Feed", "http://quick.example/", 1},
      {"User Defined", 0, {}, "Tom & Jerry's News", "", 0},
  };
  // feeds_ is shared by both cases, so requests for Quick's list are compared as differences from
  // the previous case's total.
  std::size_t quickBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDialogView view;
    auto model = Open(view, feeds_.Url("/feed.xml"), feeds_.Base());
    model->RssNews().TabSheet3Show();
    ASSERT_EQ(view.entries[DialogList::Category], (std::vector<std::string>{"User Defined", "Slow", "Quick"}));
    const std::size_t slowBefore = feeds_.Count(slow);
    bool chosen = false;
    // This runs at each ProcessPendingEvents but acts only once, and only after the server has
    // counted a new request for Slow's list. The second pick therefore lands while that request is
    // pending.
    view.whilePending = [&] {
      if (chosen || feeds_.Count(slow) <= slowBefore) return;
      chosen = true;
      PickCategory(view, *model, c.later);
    };
    // The expectations show the later pick wins. Slow's titles never appear, and with "User
    // Defined" the caption goes back to the stored feed's title while the address is kept.
    PickCategory(view, *model, 1);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(view.Selected(DialogList::Category), c.later);
    EXPECT_EQ(view.entries[DialogList::TitleNews], c.titles);
    EXPECT_EQ(view.feedTitle, c.caption);
    const std::string address = c.address.empty() ? feeds_.Url("/feed.xml") : c.address;
    EXPECT_EQ(view.FieldText(DialogField::UrlNews), address);
    EXPECT_EQ(model->Values().RSS_Url, address);
    EXPECT_EQ(feeds_.Count(quick) - quickBefore, c.quickRequests);
    quickBefore = feeds_.Count(quick);
  }
}

// The first item has no title and the last has no url, so both are left out. The kept title is
// shown with "&amp;" as it stands, unlike the feed's own title.
TEST_F(RssNewsTabModelTest, FeedItemsLackingAnElementAreLeftOut) {
  feeds_.Set("/rssdir/category.php", "<categories n=\"1\"><item><category>C</category><id>5</id></item></categories>");
  feeds_.Set("/rssdir/rsslist.php",
             "<rsslist category=\"5\"><item><url>http://a/</url></item><item><title>B&amp;B / _x_</title><url>http://b/</url></item>"
             "<item><title>No address</title></item></rsslist>");
  FakeDialogView view;
  auto model = Open(view, feeds_.Url("/feed.xml"), feeds_.Base());
  model->RssNews().TabSheet3Show();
  PickCategory(view, *model, 1);
  EXPECT_EQ(view.entries[DialogList::TitleNews], std::vector<std::string>{"B&amp;B / _x_"});
  EXPECT_EQ(model->RssNews().ListBox1NewsUrl(), std::vector<std::string>{"http://b/"});
  // The only remaining item's address becomes the working one.
  EXPECT_EQ(model->Values().RSS_Url, "http://b/");
}

TEST_F(RssNewsTabModelTest, TheProxyComesFromTheLoadedValuesAndTheBoxAsItIsWhenTheTabFirstShows) {
  // The proxy's documents are keyed by absolute address, so the directory answer is registered
  // under feeds_' full URL.
  DocumentServer proxy;  // a proxy gets absolute addresses as targets
  proxy.Set(feeds_.Base() + "/rssdir/category.php",
            "<categories n=\"1\"><item><category>Via proxy</category><id>1</id></item></categories>");
  // The proxy's port is the part of its base after the last colon.
  const std::string proxyPort = proxy.Base().substr(proxy.Base().rfind(':') + 1);
  feeds_.Set("/rssdir/category.php", "<categories n=\"1\"><item><category>Direct</category><id>1</id></item></categories>");
  const struct {
    const char* name;
    std::int32_t useProxy;
    bool boxWhenShown;
    std::string port;
    std::string category;
    // proxied counts requests reaching the proxy; 2 covers both the feed and the directory.
    std::size_t proxied;
  } cases[] = {
      {"the box checked", 1, true, proxyPort, "Via proxy", 2},
      {"the stored switch on, the box unchecked since", 1, false, proxyPort, "Direct", 0},
      {"the stored switch off, the box checked since", 0, true, proxyPort, "Via proxy", 2},
      {"a port that is no number", 1, true, "80x", "Direct", 0},
  };
  // The cases show that the box's state when the tab first shows decides, not the stored UseProxy.
  // A port that is not a number sends the directory request direct, while the feed title reports
  // the bad port.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = proxy.Requests().size();
    FakeDialogView view;
    auto model = Open(view, feeds_.Url("/feed.xml"), feeds_.Base(),
                      {{"UseProxy", c.useProxy}, {"Proxy", std::string("127.0.0.1")}, {"Port", c.port}});
    view.checks[DialogCheck::UseProxy] = c.boxWhenShown;
    // What the Proxy tab shows now does not count.
    view.fields[DialogField::ProxyPort] = "1";
    model->RssNews().TabSheet3Show();
    EXPECT_EQ(view.entries[DialogList::Category], (std::vector<std::string>{"User Defined", c.category}));
    EXPECT_EQ(proxy.Requests().size() - before, c.proxied);
    EXPECT_FALSE(model->Values().RssDirectoryNotFetched);
    if (c.port == "80x") {
      EXPECT_EQ(view.feedTitle, "Not Available (invalid proxy port)");
    }
    EXPECT_TRUE(view.messages.empty());
  }
}

TEST_F(RssNewsTabModelTest, ClosingTheDialogDuringARequestEndsItAndMakesNoOther) {
  DirectoryService service;
  // The feed is registered as the held-back reply, so the cancel below happens while it is
  // awaited.
  feeds_.Set("/slow.xml", kFeed, true);
  FakeDialogView view;
  auto model = Open(view, feeds_.Url("/slow.xml"), service.Base());
  // Cancel is pressed once the feed request has reached the server and while the view is still
  // open.
  view.whilePending = [&] {
    if (view.open && feeds_.Count("/slow.xml") > 0) model->BTCancelClick();
  };
  model->RssNews().TabSheet3Show();
  EXPECT_FALSE(view.open);
  EXPECT_EQ(feeds_.Count("/slow.xml"), 1u);
  // No directory request follows the cancelled feed request, and the caption keeps its
  // placeholder.
  EXPECT_EQ(service.Count("/rssdir/category.php"), 0u);
  EXPECT_EQ(view.feedTitle, "Please wait...") << "nothing of the ended request shows";
}

}  // namespace
