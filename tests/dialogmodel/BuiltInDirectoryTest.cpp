// The RSS News tab over the directory the program carries: no directory service and no
// network, on every system. The lists hold the shipped data file's categories and feeds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dialogmodel/DialogModel.h"
#include "dialogmodel/FakeDialogView.h"
#include "platform/Resources.h"
#include "rssdir/NewsDirectoryLoader.h"
#include "support/SettingsFile.h"

namespace {

using dialog::DialogField;
using dialog::DialogList;

TEST(BuiltInDirectory, TheTabListsTheShippedCategoriesAndFeedsWithoutAnyServer) {
  const dialog_test::SettingsFile file;
  dialog_test::StoredValues values = dialog_test::Defaults();
  // The feed address is on the local machine at a port the test expects to refuse, so the feed
  // fetch fails without any network traffic.
  values["RSS_Url"] = std::string("http://127.0.0.1:9/closed-port.xml");
  file.Store(values);
  dialog_test::FakeDialogView view;
  dialog::DialogModel model(view);
  model.FormCreate();
  EXPECT_EQ(model.RssNews().DirectoryBase(), dialog::kDirectoryBase);

  model.RssNews().TabSheet3Show();
  EXPECT_EQ(view.feedTitle, "Not Available") << "the feed itself is asked for over the network";
  // The expected lists are parsed from the same resource the program ships, so the test follows
  // that file's contents.
  const auto bytes = platform::FindResource("rssdir-feeds");
  const rssdir::NewsDirectory shipped =
      rssdir::ParseNewsDirectory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The category list begins with "User Defined", so shipped category row r sits at position r+1
  // in the view.
  std::vector<std::string> names{"User Defined"};
  for (const auto& category : shipped.Categories()) names.push_back(category.name);
  ASSERT_GE(names.size(), 11u);
  EXPECT_EQ(view.entries[DialogList::Category], names);

  for (std::size_t row = 0; row < shipped.Categories().size(); ++row) {
    const auto& category = shipped.Categories()[row];
    SCOPED_TRACE(category.name);
    view.selected[DialogList::Category] = static_cast<int>(row + 1);
    // The change handler reads the selected category from the view, which the line above sets.
    model.RssNews().ComboBox1CategoryChange();
    std::vector<std::string> titles;
    std::vector<std::string> urls;
    for (const auto& feed : category.feeds) {
      titles.push_back(feed.title);
      urls.push_back(feed.address);
    }
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(view.entries[DialogList::TitleNews], titles);
    EXPECT_EQ(model.RssNews().ListBox1NewsUrl(), urls);
    // A category change puts its first feed's address in the URL field and in the working RSS_Url.
    EXPECT_EQ(view.FieldText(DialogField::UrlNews), urls.front());
    EXPECT_EQ(model.Values().RSS_Url, urls.front());
  }
  EXPECT_TRUE(view.messages.empty());

  // OK saves the last category's first feed, the last one the loop selected.
  model.BTOKClick();
  EXPECT_EQ(file.Load().at("RSS_Url"),
            dialog_test::StoredValue(shipped.Categories().back().feeds.front().address));
}

}  // namespace
