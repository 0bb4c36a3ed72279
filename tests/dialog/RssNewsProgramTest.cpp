// The RSS News tab of the real program ("lagoonia /c --rss-directory ...") on the test's own X
// server, driven with real mouse and keyboard input, against a real lagoonia-rssdir and a
// feed server on 127.0.0.1; what it did is read from the servers' logs and the settings file
// that OK writes.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>

#include "DialogLayout.h"
#include "NewsServers.h"
#include "support/SettingsFile.h"
#include "dialog/RssNewsTab.h"
#include "dialog/TForm2.h"
#include "platform/Resources.h"
#include "rssdir/NewsDirectoryLoader.h"
#include "support/PrivateXServer.h"
#include "support/ProgramProcess.h"
#include "support/XSession.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using dialog_test::Box;
using dialog_test::BoxOf;
using dialog_test::DirectoryService;
using dialog_test::DocumentServer;
using test_support::ProgramProcess;
using test_support::XSession;

// WaitForWindow finds the child's dialog by this title. kRssTab indexes layout_.tabs: the third
// page, RSS News, in the order Configuration, Weather, RSS News, Proxy that TForm2Test checks.
constexpr const char* kCaption = "Screensaver Configuration";
constexpr int kRssTab = 2;

using test_support::WaitUntil;

// Boxes of the three RSS controls, relative to the dialog's client area, used only to aim clicks.
struct RssLayout {
  Box urlNews;
  Box category;
  Box title;
};

// Builds the same TForm2 class the program shows, in this process, and reads where its RSS
// controls sit. The reporting callback discards every message. Both forms are laid out from the
// same code, so these boxes aim clicks in the child's window.
RssLayout ProbeRssLayout() {
  const dialog_test::SettingsFile scratch;
  TForm2 form([](const std::string&) {});
  return {BoxOf(*form.RssNews().UrlNews), BoxOf(*form.RssNews().ComboBox1Category),
          BoxOf(*form.RssNews().ComboBox2TitleNews)};
}

class RssNewsProgram : public ::testing::Test {
 protected:
  // Runs once for the suite. The X server is started before the probes so they build their forms
  // on the test's own display. The boxes are kept in the static members that every test shares.
  static void SetUpTestSuite() {
    test_support::ProcessXServer();
    layout_ = dialog_test::DialogLayout::Probe();
    rss_ = ProbeRssLayout();
  }

  RssNewsProgram() {
    // A fresh DocumentServer per test serves a minimal RSS document at /feed.xml. Most tests store
    // its address as RSS_Url, so the tab's request for the feed's title gets an answer.
    feeds_.Set("/feed.xml", "<rss version=\"2.0\"><channel><title>Feed</title></channel></rss>");
  }

  // The dialog over stored settings whose RSS_Url is `address`; `directory` empty: built-in.
  void Start(const std::string& address, const std::string& directory) {
    // The full default key, with only RSS_Url replaced, so the child loads a complete key.
    dialog_test::StoredValues values = dialog_test::Defaults();
    values["RSS_Url"] = address;
    file_.Store(values);
    std::vector<std::string> arguments{"/c"};
    if (!directory.empty()) arguments.insert(arguments.end(), {"--rss-directory", directory});
    // XDG_CONFIG_HOME points the child at file_'s folder. The child then reads the values just
    // stored, and OK writes where Load and Bytes read.
    program_ = std::make_unique<ProgramProcess>(LAGOONIA_EXE, arguments,
                                                std::vector<std::string>{"XDG_CONFIG_HOME=" + file_.Home().string()});
    const auto window = x_.WaitForWindow(kCaption);
    // If the window never appears, the child's error output is printed to show why.
    ASSERT_TRUE(window.has_value()) << program_->ErrorOutput();
    window_ = *window;
    // Mapped and placed once its origin stops being the corner of the screen.
    ASSERT_TRUE(WaitUntil([this] {
      XWindowAttributes attributes{};
      // 539 is the dialog's designed width, as TForm2Test checks, so the wait also covers the
      // window reaching its final size.
      return XGetWindowAttributes(x_.Raw(), window_, &attributes) != 0 && attributes.map_state == IsViewable &&
             attributes.width == 539;
    }));
    // A further pause before reading the origin. The origin is read only once, and every later
    // click adds it to a probed box.
    std::this_thread::sleep_for(300ms);
    origin_ = x_.Origin(window_);
  }

  // Turns a window-relative box into screen coordinates. Example: origin (100, 50) and a box
  // centred at (80, 30) give a click at (180, 80).
  void ClickAt(const Box& box) { x_.Click(origin_.first + box.CentreX(), origin_.second + box.CentreY()); }
  void ShowTab(int index) { ClickAt(layout_.tabs[static_cast<std::size_t>(index)]); }

  // Opens a drop-down list and moves `steps` entries down (up when negative) with the keys.
  void Pick(const Box& list, int steps) {
    ClickAt(list);
    // The pause lets the list open before the keys arrive.
    std::this_thread::sleep_for(300ms);
    // One key press per step, with the sign choosing the direction. Example: from entry 0, steps 1
    // lands on entry 1 and steps -1 from entry 1 returns to entry 0. With steps 0, only Return is
    // pressed.
    for (int i = 0; i < std::abs(steps); ++i) x_.PressKey(window_, steps > 0 ? XK_Down : XK_Up);
    x_.PressKey(window_, XK_Return);
    std::this_thread::sleep_for(300ms);
  }

  // Presses OK, waits up to 60 s for the child to exit with status 0, and then reads RSS_Url back
  // from the file. If the key lacks RSS_Url, it returns "(none)", so the comparison fails with a
  // readable value.
  std::string SavedAddressAfterOk() {
    ClickAt(layout_.ok);
    EXPECT_EQ(program_->WaitExit(60s), 0) << program_->ErrorOutput();
    const auto values = file_.Load();
    const auto found = values.find("RSS_Url");
    return found == values.end() ? "(none)" : std::get<std::string>(found->second);
  }

  // Filled once by SetUpTestSuite and shared by every test. Out-of-class definitions follow the
  // class.
  static dialog_test::DialogLayout layout_;
  static RssLayout rss_;
  dialog_test::SettingsFile file_;
  DocumentServer feeds_;
  XSession x_;
  std::unique_ptr<ProgramProcess> program_;
  Window window_ = 0;
  std::pair<int, int> origin_;
};

dialog_test::DialogLayout RssNewsProgram::layout_;
RssLayout RssNewsProgram::rss_;

// The directory is asked nothing at start. The first showing asks category.php once and the feed
// once. A second showing asks neither again. Picking the category below User Defined requests that
// category's list, and OK saves its first feed.
TEST_F(RssNewsProgram, ACategoryWithTwoFeedsGivesTheFirstWhichOkSavesAndASecondShowingAsksNothing) {
  DirectoryService service;
  Start(feeds_.Url("/feed.xml"), service.Base());
  EXPECT_EQ(service.Count("/rssdir/category.php"), 0u) << "nothing before the tab shows";
  ShowTab(kRssTab);
  ASSERT_TRUE(WaitUntil([&] { return service.Count("/rssdir/category.php") == 1; })) << program_->ErrorOutput();
  EXPECT_EQ(feeds_.Count("/feed.xml"), 1u);
  // Lets the first showing's work settle before the tab is switched away and back.
  std::this_thread::sleep_for(300ms);
  ShowTab(0);
  ShowTab(kRssTab);
  // Gives a second showing time to make any request before the counts are checked.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(service.Count("/rssdir/category.php"), 1u);
  EXPECT_EQ(feeds_.Count("/feed.xml"), 1u);
  // Entry 1 is the service's first category, whose id is 7 (RssNewsTabTest sees ids 0, 7 and 15).
  Pick(rss_.category, 1);
  ASSERT_TRUE(WaitUntil([&] { return service.Count("/rssdir/rsslist.php?category_id=7") == 1; }));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(SavedAddressAfterOk(), "http://127.0.0.1:9/first.xml");
}

TEST_F(RssNewsProgram, PickingTheSecondFeedThenUserDefinedKeepsThatAddress) {
  DirectoryService service;
  Start(feeds_.Url("/feed.xml"), service.Base());
  ShowTab(kRssTab);
  ASSERT_TRUE(WaitUntil([&] { return service.Count("/rssdir/category.php") == 1; }));
  std::this_thread::sleep_for(300ms);
  Pick(rss_.category, 1);
  ASSERT_TRUE(WaitUntil([&] { return service.Count("/rssdir/rsslist.php?category_id=7") == 1; }));
  std::this_thread::sleep_for(300ms);
  // Entry 1 of the feed list is Second Feed. Going back to User Defined must keep its address and
  // must not ask for a list with id 0.
  Pick(rss_.title, 1);
  Pick(rss_.category, -1);
  EXPECT_EQ(service.Count("/rssdir/rsslist.php?category_id=0"), 0u);
  EXPECT_EQ(SavedAddressAfterOk(), "http://127.0.0.1:9/second.xml");
}

TEST_F(RssNewsProgram, ATypedAddressIsSavedExactly) {
  DirectoryService service;
  const std::string stored = feeds_.Url("/feed.xml");
  Start(stored, service.Base());
  ShowTab(kRssTab);
  ASSERT_TRUE(WaitUntil([&] { return service.Count("/rssdir/category.php") == 1; }));
  std::this_thread::sleep_for(300ms);
  ClickAt(rss_.urlNews);
  // End and then one BackSpace per character of the stored address clears the field completely
  // before typing.
  x_.PressKey(window_, XK_End);
  for (std::size_t i = 0; i < stored.size(); ++i) x_.PressKey(window_, XK_BackSpace);
  // The question mark, ampersand and space check that the address is saved exactly as typed.
  const std::string typed = "https://news.example/rss?a=1&b=Two Words";
  x_.TypeText(window_, typed);
  EXPECT_EQ(SavedAddressAfterOk(), typed);
}

TEST_F(RssNewsProgram, WithNoServiceReachableTheBuiltInDirectoryFillsTheTab) {
  // An empty directory means no --rss-directory, so the built-in directory is used. No service
  // exists to count, so the wait is on the feed request instead.
  Start(feeds_.Url("/feed.xml"), "");
  ShowTab(kRssTab);
  ASSERT_TRUE(WaitUntil([&] { return feeds_.Count("/feed.xml") == 1; }));
  std::this_thread::sleep_for(1s);
  Pick(rss_.category, 1);
  // The expected address comes from the same shipped resource, parsed the same way: the first feed
  // of the first category.
  const auto bytes = platform::FindResource("rssdir-feeds");
  const rssdir::NewsDirectory shipped =
      rssdir::ParseNewsDirectory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(SavedAddressAfterOk(), shipped.Categories().front().feeds.front().address);
}

TEST_F(RssNewsProgram, ACategoryPickedWhileAnotherOnesFeedsAreAwaitedIsTheOneTaken) {
  const std::string slow = "/rssdir/rsslist.php?category_id=1";
  const std::string quick = "/rssdir/rsslist.php?category_id=2";
  // feeds_ also acts as the directory service here, with two categories. Passing true, as for
  // /slow.xml below, makes the server hold Slow's list back, while Quick's list is answered at
  // once.
  feeds_.Set("/rssdir/category.php",
             "<categories n=\"2\"><item><category>Slow</category><id>1</id></item>"
             "<item><category>Quick</category><id>2</id></item></categories>");
  feeds_.Set(slow, "<rsslist c=\"1\"><item><title>Slow Feed</title><url>http://slow.example/</url></item></rsslist>",
             true);
  feeds_.Set(quick,
             "<rsslist c=\"2\"><item><title>Quick Feed</title><url>http://quick.example/</url></item></rsslist>");
  Start(feeds_.Url("/feed.xml"), feeds_.Base());
  ShowTab(kRssTab);
  ASSERT_TRUE(WaitUntil([&] { return feeds_.Count("/rssdir/category.php") == 1; })) << program_->ErrorOutput();
  std::this_thread::sleep_for(300ms);
  Pick(rss_.category, 1);
  ASSERT_TRUE(WaitUntil([&] { return feeds_.Count(slow) == 1; }));
  // While the directory holds Slow's list, the next category down.
  Pick(rss_.category, 1);
  ASSERT_TRUE(WaitUntil([&] { return feeds_.Count(quick) == 1; }));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(SavedAddressAfterOk(), "http://quick.example/");
  // Slow's list was asked for once and never again, and the later pick decides the saved address.
  EXPECT_EQ(feeds_.Count(slow), 1u);
}

TEST_F(RssNewsProgram, TheCloseBoxDuringARequestEndsTheDialogAndNoFurtherRequestIsMade) {
  DirectoryService service;
  // The held /slow.xml is stored as RSS_Url, so the showing's title request is still waiting when
  // the close box is used.
  feeds_.Set("/slow.xml", "<rss version=\"2.0\"></rss>", true);
  Start(feeds_.Url("/slow.xml"), service.Base());
  const std::string before = file_.Bytes();
  ShowTab(kRssTab);
  ASSERT_TRUE(WaitUntil([&] { return feeds_.Count("/slow.xml") == 1; }));
  // Sends the window manager's delete message, as the close box does.
  x_.SendDeleteWindow(window_);
  EXPECT_EQ(program_->WaitExit(60s), 0) << program_->ErrorOutput();
  // The feed request comes before the directory request, so ending the dialog during it leaves the
  // directory never asked.
  EXPECT_EQ(service.Count("/rssdir/category.php"), 0u);
  // The close box writes nothing: the file is byte for byte what Start stored.
  EXPECT_EQ(file_.Bytes(), before);
}

}  // namespace
