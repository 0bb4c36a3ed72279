// The RSS News tab in this process, shown on the test's own X server, against a real
// lagoonia-rssdir and a real feed server on 127.0.0.1: what the lists, the title and the
// address hold after each handler, and what reached the servers. The tab's logic on its own
// (each failure and what it leaves) is tested through the model in tests/dialogmodel; here the
// FLTK lists show it, escape it and keep working while requests wait.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "NewsServers.h"
#include "support/SettingsFile.h"
#include "dialog/ConfigurationTab.h"
#include "dialogmodel/NewsDirectoryClient.h"
#include "dialog/ProxyTab.h"
#include "dialog/RssNewsTab.h"
#include "dialog/TForm2.h"
#include "platform/Resources.h"
#include "rssdir/NewsDirectoryLoader.h"
#include "support/PrivateXServer.h"

namespace {

using dialog::RssNewsTab;
using dialog_test::DirectoryService;
using dialog_test::DocumentServer;

// The title sits in CDATA, which the XML parser leaves undecoded. The caption "Tom & Jerry's News"
// expected below therefore shows that the tab decodes &amp; and &#039; itself.
constexpr const char* kFeed =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title><![CDATA[Tom &amp; Jerry&#039;s News]]></title>"
    "<item><title>Item one</title></item></channel></rss>";

// The threads of this process now.
std::size_t ThreadCount() {
  // On Linux, each entry under /proc/self/task is one thread of this process.
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Fl_Choice::size() counts the closing empty menu item, so the loop stops one short. Example: size
// 4 gives 3 texts, as the 3 + 1 check below expects.
std::vector<std::string> Entries(const Fl_Choice& list) {
  std::vector<std::string> texts;
  for (int i = 0; i + 1 < list.size(); ++i) texts.emplace_back(list.text(i));
  return texts;
}

// Presses Cancel, from the dialog's event loop, once `server` has received `target`.
struct CloseWhenAsked {
  // Referenced, not owned. The test keeps them alive and removes the timeout before they go.
  TForm2& form;
  const DocumentServer& server;
  std::string target;

  // Re-arms itself every 0.02 s until the server has counted the target, then cancels once and
  // stops. Timeouts only run while the tab's request keeps the event loop turning, which is what
  // the test relies on.
  static void Check(void* data) {
    auto& self = *static_cast<CloseWhenAsked*>(data);
    if (self.server.Count(self.target) == 0) {
      Fl::repeat_timeout(0.02, &CloseWhenAsked::Check, data);
    } else {
      self.form.BTCancelClick();
    }
  }
};

// Picks entry `position` of the category list, from the dialog's event loop (as the user does
// while a request waits), once `server` has received `target` more than `before` times.
struct ChooseCategoryWhenAsked {
  RssNewsTab& tab;
  const DocumentServer& server;
  std::string target;
  // The count when the chooser was armed, so an earlier request for the same target does not
  // trigger it.
  std::size_t before;
  // Index in the category list, where 0 is User Defined.
  int position;

  // Polls like CloseWhenAsked. Once the count passes before, it sets the entry and fires the
  // list's callback, just as a user's pick would.
  static void Check(void* data) {
    auto& self = *static_cast<ChooseCategoryWhenAsked*>(data);
    if (self.server.Count(self.target) <= self.before) {
      Fl::repeat_timeout(0.02, &ChooseCategoryWhenAsked::Check, data);
    } else {
      self.tab.ComboBox1Category->value(self.position);
      self.tab.ComboBox1Category->do_callback();
    }
  }
};

class RssNewsTabTest : public ::testing::Test {
 protected:
  RssNewsTabTest() {
    // Each test gets the X server and a feed server that serves kFeed and a small HTML page.
    test_support::ProcessXServer();
    feeds_.Set("/feed.xml", kFeed);
    feeds_.Set("/page.html", "<html><head><title>A page</title></head><body></body></html>");
  }

  // A dialog whose stored RSS_Url is `address`, shown, asking `directoryBase`.
  std::unique_ptr<TForm2> Open(const std::string& address, const std::string& directoryBase,
                               dialog_test::StoredValues extra = {}) {
    dialog_test::StoredValues values = dialog_test::Defaults();
    values["RSS_Url"] = address;
    // Entries in extra replace the defaults with the same name.
    for (const auto& [name, value] : extra) values[name] = value;
    file_.Store(values);
    // Reports are collected in reports_ instead of being shown, so tests can assert that none
    // arrived.
    auto form = std::make_unique<TForm2>([this](const std::string& message) { reports_.push_back(message); });
    // The directory base is set before Show. An empty base leaves the tab on its built-in
    // dialog::kDirectoryBase.
    form->RssNews().SetDirectoryBase(directoryBase);
    form->Show();
    // Runs pending events once, so the dialog is up before the handlers are driven directly.
    Fl::check();
    return form;
  }

  dialog_test::SettingsFile file_;
  DocumentServer feeds_;
  std::vector<std::string> reports_;
};

TEST_F(RssNewsTabTest, ControlsAtTheirPlacesWithTheirTexts) {
  auto form = Open(feeds_.Url("/feed.xml"), "");
  RssNewsTab& tab = form->RssNews();
  // Places are from the page's client corner, which Label17 gives away.
  const int left = tab.Label17->x() - 158;
  const int top = tab.Label17->y() - 30;
  const struct {
    const Fl_Widget* widget;
    int x, y, w, h;
    std::string text;
  } controls[] = {
      {tab.Label17, 158, 30, 181, 16, "Setup RSS news channel:"},
      {tab.Label18, 71, 57, 147, 16, "Current Title of News:"},
      {tab.StaticText3, 71, 72, 345, 30, "Not Available  "},
      {tab.Label19, 71, 104, 70, 16, "URL News:"},
      {tab.UrlNews, 71, 123, 345, 21, ""},
      {tab.Label20, 71, 156, 66, 16, "Category:"},
      {tab.ComboBox1Category, 71, 174, 345, 22, ""},
      {tab.Label21, 71, 208, 75, 16, "Title News:"},
      {tab.ComboBox2TitleNews, 71, 225, 345, 22, ""},
      {tab.StaticText4, 70, 260, 347, 51,
       "NOTE: If you already have the URL of a RSS feed, you can  type it in the \"URL News\" field. Or you "
       "can choose  any Title News from Category. Direct Internet access is required."},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.widget->x() - left, c.x);
    EXPECT_EQ(c.widget->y() - top, c.y);
    // Labels may be widened to fit their text, so only a minimum width is checked for them. Every
    // other control must have its exact width.
    const auto* label = dynamic_cast<const dialog::TLabel*>(c.widget);
    if (label != nullptr) {
      EXPECT_GE(c.widget->w(), c.w) << "labels may only grow to fit";
      EXPECT_STREQ(label->label(), c.text.c_str());
    } else {
      EXPECT_EQ(c.widget->w(), c.w);
    }
    EXPECT_EQ(c.widget->h(), c.h);
    EXPECT_EQ(c.widget->parent(), &tab.TabSheet3) << "on the RSS News page";
  }
  EXPECT_EQ(tab.StaticText3->Caption(), "Not Available  ");
  EXPECT_EQ(tab.StaticText4->Caption(), controls[9].text);
  EXPECT_EQ(tab.StaticText3->labelcolor(), fl_rgb_color(107, 112, 133));
  EXPECT_EQ(tab.StaticText3->labelsize(), 11);
  EXPECT_TRUE(form->Values().RssDirectoryNotFetched) << "set at construction, nothing fetched before the tab shows";
}

TEST_F(RssNewsTabTest, FirstShowingShowsTheCleanTitleAndTheServicesCategoriesOnce) {
  DirectoryService service;
  auto form = Open(feeds_.Url("/feed.xml"), service.Base());
  RssNewsTab& tab = form->RssNews();
  EXPECT_EQ(tab.StaticText3->Caption(), "Not Available  ") << "design-time text before the first showing";
  ASSERT_TRUE(form->Values().RssDirectoryNotFetched);
  // TabSheet3Show is called directly, as showing the page would call it. It fetches the feed's
  // title and the categories and clears the not-fetched flag.
  tab.TabSheet3Show();
  EXPECT_FALSE(form->Values().RssDirectoryNotFetched);
  EXPECT_EQ(std::string(tab.UrlNews->value()), feeds_.Url("/feed.xml"));
  EXPECT_EQ(tab.StaticText3->Caption(), "Tom & Jerry's News");
  EXPECT_EQ(Entries(*tab.ComboBox1Category),
            (std::vector<std::string>{"User Defined", "World News", "Technology"}));
  EXPECT_EQ(tab.ComboBox1Category->value(), 0);
  // The ids run parallel to the entries: "0" for User Defined, then the service's ids in its
  // order.
  EXPECT_EQ(form->Model().RssNews().ListBox1IdCategory(), (std::vector<std::string>{"0", "7", "15"}));
  EXPECT_EQ(service.Count("/rssdir/category.php"), 1u);
  EXPECT_EQ(feeds_.Count("/feed.xml"), 1u);

  // Another showing: the address again, no request, the lists kept.
  form->Values().RSS_Url = "http://example.invalid/other";
  tab.TabSheet3Show();
  EXPECT_EQ(std::string(tab.UrlNews->value()), "http://example.invalid/other");
  EXPECT_EQ(service.Count("/rssdir/category.php"), 1u);
  EXPECT_EQ(feeds_.Count("/feed.xml"), 1u);
  // 3 entries plus FLTK's closing item.
  EXPECT_EQ(tab.ComboBox1Category->size(), 3 + 1);
  EXPECT_TRUE(reports_.empty());
}

// Each case gets a fresh form, with category.php answering the case's text. An XML declaration
// first, or a root tag with no attribute, leaves only User Defined. Items missing a category or an
// id are dropped. Names appear exactly as sent.
TEST_F(RssNewsTabTest, DirectoryAnswersThatAreNotTheExpectedListGiveOnlyUserDefined) {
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
      {"names shown as they stand", "<categories x=\"\"><item><category>A/B & C_D \\ @E</category><id>3</id></item></categories>",
       {"User Defined", "A/B & C_D \\ @E"},
       {"0", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    feeds_.Set("/rssdir/category.php", c.categories);
    auto form = Open(feeds_.Url("/feed.xml"), feeds_.Base());
    form->RssNews().TabSheet3Show();
    EXPECT_EQ(Entries(*form->RssNews().ComboBox1Category), c.shown);
    EXPECT_EQ(form->Model().RssNews().ListBox1IdCategory(), c.ids);
  }
}

TEST_F(RssNewsTabTest, ChoosingACategoryListsItsFeedsAndTakesTheFirst) {
  DirectoryService service;
  auto form = Open(feeds_.Url("/feed.xml"), service.Base());
  RssNewsTab& tab = form->RssNews();
  tab.TabSheet3Show();

  // Sets the entry and calls the handler directly, as the list's callback would.
  tab.ComboBox1Category->value(1);
  tab.ComboBox1CategoryChange();
  EXPECT_EQ(service.Count("/rssdir/rsslist.php?category_id=7"), 1u);
  EXPECT_EQ(Entries(*tab.ComboBox2TitleNews), (std::vector<std::string>{"First Feed", "Second Feed"}));
  EXPECT_EQ(tab.ComboBox2TitleNews->value(), 0);
  EXPECT_EQ(tab.StaticText3->Caption(), "First Feed");
  // The first feed is taken at once: its address goes into the field and into the working values
  // that OK saves.
  EXPECT_EQ(std::string(tab.UrlNews->value()), "http://127.0.0.1:9/first.xml");
  EXPECT_EQ(form->Values().RSS_Url, "http://127.0.0.1:9/first.xml");

  tab.ComboBox2TitleNews->value(1);
  tab.ComboBox2TitleNewsChange();
  EXPECT_EQ(tab.StaticText3->Caption(), "Second Feed");
  EXPECT_EQ(form->Values().RSS_Url, "http://127.0.0.1:9/second.xml");

  // "User Defined" empties the feed list and keeps the typed address.
  tab.ComboBox1Category->value(2);
  tab.ComboBox1CategoryChange();
  tab.UrlNews->value("http://typed.example/feed");
  tab.UrlNewsChange();
  tab.ComboBox1Category->value(0);
  tab.ComboBox1CategoryChange();
  EXPECT_EQ(Entries(*tab.ComboBox2TitleNews), std::vector<std::string>{});
  EXPECT_TRUE(form->Model().RssNews().ListBox1NewsUrl().empty());
  EXPECT_EQ(form->Values().RSS_Url, "http://typed.example/feed");
  EXPECT_EQ(service.Count("/rssdir/rsslist.php?category_id=0"), 0u);
}

TEST_F(RssNewsTabTest, TheLastCategoryChosenWinsOverAFeedListStillAwaited) {
  feeds_.Set("/rssdir/category.php",
             "<categories n=\"2\"><item><category>Slow</category><id>1</id></item>"
             "<item><category>Quick</category><id>2</id></item></categories>");
  const std::string slow = "/rssdir/rsslist.php?category_id=1";
  const std::string quick = "/rssdir/rsslist.php?category_id=2";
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
  // The server outlives the cases, so Quick's requests are counted as the difference since the
  // previous case.
  std::size_t quickBefore = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = Open(feeds_.Url("/feed.xml"), feeds_.Base());
    RssNewsTab& tab = form->RssNews();
    tab.TabSheet3Show();
    ASSERT_EQ(Entries(*tab.ComboBox1Category), (std::vector<std::string>{"User Defined", "Slow", "Quick"}));
    // Armed with Slow's current count, so only this case's request triggers the later pick.
    ChooseCategoryWhenAsked chooser{tab, feeds_, slow, feeds_.Count(slow), c.later};
    Fl::add_timeout(0.02, &ChooseCategoryWhenAsked::Check, &chooser);
    tab.ComboBox1Category->value(1);
    // Returns only after the pick made during Slow's wait has been handled.
    tab.ComboBox1CategoryChange();
    // Removes the timeout in case it never fired, because chooser is about to go out of scope.
    Fl::remove_timeout(&ChooseCategoryWhenAsked::Check, &chooser);
    // In the User Defined case, no feed list is kept, the caption stays the feed's title from the
    // first showing, and the stored address is left as it was.
    EXPECT_EQ(tab.ComboBox1Category->value(), c.later);
    EXPECT_EQ(Entries(*tab.ComboBox2TitleNews), c.titles);
    EXPECT_EQ(tab.StaticText3->Caption(), c.caption);
    const std::string address = c.address.empty() ? feeds_.Url("/feed.xml") : c.address;
    EXPECT_EQ(std::string(tab.UrlNews->value()), address);
    EXPECT_EQ(form->Values().RSS_Url, address);
    EXPECT_EQ(feeds_.Count(quick) - quickBefore, c.quickRequests);
    quickBefore = feeds_.Count(quick);
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(RssNewsTabTest, FeedItemsLackingAnElementAreLeftOutAndTitlesShowLiterally) {
  feeds_.Set("/rssdir/category.php", "<categories n=\"1\"><item><category>C</category><id>5</id></item></categories>");
  // The first item lacks a title and the last lacks an address, so only the middle item remains.
  // Its title keeps &amp; as text, unlike the feed title in kFeed.
  feeds_.Set("/rssdir/rsslist.php",
             "<rsslist category=\"5\"><item><url>http://a/</url></item><item><title>B&amp;B / _x_</title><url>http://b/</url></item>"
             "<item><title>No address</title></item></rsslist>");
  auto form = Open(feeds_.Url("/feed.xml"), feeds_.Base());
  RssNewsTab& tab = form->RssNews();
  tab.TabSheet3Show();
  tab.ComboBox1Category->value(1);
  tab.ComboBox1CategoryChange();
  // The list is requested with the category's id, 5, as category_id.
  EXPECT_EQ(feeds_.Count("/rssdir/rsslist.php?category_id=5"), 1u);
  EXPECT_EQ(Entries(*tab.ComboBox2TitleNews), std::vector<std::string>{"B&amp;B / _x_"});
  EXPECT_EQ(form->Model().RssNews().ListBox1NewsUrl(), std::vector<std::string>{"http://b/"});
  EXPECT_EQ(form->Values().RSS_Url, "http://b/");
}

TEST_F(RssNewsTabTest, TheProxyComesFromTheLoadedValuesAndABadPortSendsTheDirectoryDirect) {
  // A second DocumentServer stands in as the proxy. Its request targets are absolute addresses.
  DocumentServer proxy;  // a proxy gets absolute addresses as targets
  proxy.Set("/rssdir/category.php", "<categories n=\"1\"><item><category>Via proxy</category><id>1</id></item></categories>");
  // The port is whatever follows the last colon of the proxy's base address.
  const std::string proxyPort = proxy.Base().substr(proxy.Base().rfind(':') + 1);
  feeds_.Set("/rssdir/category.php", "<categories n=\"1\"><item><category>Direct</category><id>1</id></item></categories>");
  {
    auto form = Open(feeds_.Url("/feed.xml"), feeds_.Base(),
                     {{"UseProxy", 1}, {"Proxy", std::string("127.0.0.1")}, {"Port", proxyPort}});
    // What the Proxy tab shows now does not count.
    form->ProxyPage().Edit2Port->value("1");
    form->RssNews().TabSheet3Show();
    const auto requests = proxy.Requests();
    // Both requests went through the proxy: the feed's first, then the directory's. The directory
    // server itself saw nothing.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, feeds_.Url("/feed.xml"));
    EXPECT_EQ(requests[1].target, feeds_.Base() + "/rssdir/category.php");
    EXPECT_EQ(feeds_.Count("/rssdir/category.php"), 0u);
  }
  {
    auto form = Open(feeds_.Url("/feed.xml"), feeds_.Base(),
                     {{"UseProxy", 1}, {"Proxy", std::string("127.0.0.1")}, {"Port", std::string("80x")}});
    form->RssNews().TabSheet3Show();
    EXPECT_EQ(Entries(*form->RssNews().ComboBox1Category), (std::vector<std::string>{"User Defined", "Direct"}));
    EXPECT_NE(form->RssNews().StaticText3->Caption().find("invalid proxy port"), std::string::npos);
    EXPECT_FALSE(form->Values().RssDirectoryNotFetched);
    EXPECT_EQ(proxy.Requests().size(), 2u) << "nothing more went to the proxy";
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(RssNewsTabTest, TheBuiltInDirectoryAnswersInProcessWithoutTheProxyWithTheShippedData) {
  // The proxy box is checked, but the proxy is a closed port: the built-in directory is
  // reached anyway.
  auto form = Open(feeds_.Url("/feed.xml"), "",
                   {{"UseProxy", 1}, {"Proxy", std::string("127.0.0.1")}, {"Port", std::string("9")}});
  RssNewsTab& tab = form->RssNews();
  // An empty base leaves the tab on the built-in directory.
  EXPECT_EQ(tab.DirectoryBase(), dialog::kDirectoryBase);
  const std::size_t threads = ThreadCount();
  tab.TabSheet3Show();
  // An equal thread count before and after the showing shows that no server thread was started.
  EXPECT_EQ(ThreadCount(), threads) << "the directory answers within the dialog's thread: no server was started";
  // Without the two trailing spaces of the design text, so the tab itself set this caption after
  // the feed request failed.
  EXPECT_EQ(tab.StaticText3->Caption(), "Not Available") << "the feed itself goes through the dead proxy";
  const auto bytes = platform::FindResource("rssdir-feeds");
  const rssdir::NewsDirectory shipped =
      rssdir::ParseNewsDirectory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::vector<std::string> names{"User Defined"};
  for (const auto& category : shipped.Categories()) names.push_back(category.name);
  // User Defined plus at least ten shipped categories.
  ASSERT_GE(names.size(), 11u);
  EXPECT_EQ(Entries(*tab.ComboBox1Category), names);
  // Entry 1 is the first shipped category. Its feeds, in order, fill the title list, and the first
  // feed's address is taken.
  tab.ComboBox1Category->value(1);
  tab.ComboBox1CategoryChange();
  std::vector<std::string> titles;
  std::vector<std::string> urls;
  for (const auto& feed : shipped.Categories().front().feeds) {
    titles.push_back(feed.title);
    urls.push_back(feed.address);
  }
  EXPECT_EQ(Entries(*tab.ComboBox2TitleNews), titles);
  EXPECT_EQ(form->Model().RssNews().ListBox1NewsUrl(), urls);
  EXPECT_EQ(form->Values().RSS_Url, urls.front());
}

TEST_F(RssNewsTabTest, ClosingTheDialogDuringARequestEndsItAndMakesNoOther) {
  DirectoryService service;
  feeds_.Set("/slow.xml", kFeed, true);
  auto form = Open(feeds_.Url("/slow.xml"), service.Base());
  // The user closes the dialog once the feed's server holds the request for its title.
  CloseWhenAsked closer{*form, feeds_, "/slow.xml"};
  Fl::add_timeout(0.02, &CloseWhenAsked::Check, &closer);
  form->RssNews().TabSheet3Show();
  // Removes the timeout in case it never fired, since closer lives on this stack frame.
  Fl::remove_timeout(&CloseWhenAsked::Check, &closer);
  // Cancel hid the dialog while the title request was still held.
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(feeds_.Count("/slow.xml"), 1u);
  // The dialog ended before the directory was ever asked.
  EXPECT_EQ(service.Count("/rssdir/category.php"), 0u);
}

}  // namespace
