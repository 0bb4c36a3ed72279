#include "dialogmodel/RssNewsTabModel.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "feeds/DirectoryLists.h"
#include "feeds/FeedClient.h"
#include "feeds/NewsFeed.h"

namespace dialog {
namespace {

constexpr int kRequestTimeOut = 5000;
constexpr int kReportLevel = 2;

// The proxy port as the settings hold it: decimal digits, optionally signed, nothing else.
std::optional<int> DecimalPort(const std::string& text) {
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Sets a flag while it lives.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& flag_;
};

}  // namespace

RssNewsTabModel::RssNewsTabModel(DialogView& view, WorkingValues& values) : view_(view), values_(values) {
  // Every wait of a request keeps the dialog alive; a dialog closed meanwhile ends it.
  http_.ProcessMessages = [this] {
    view_.ProcessPendingEvents();
    if (!view_.IsOpen()) http_.Abort();
  };
}

void RssNewsTabModel::SetUrlNews(const std::string& text) {
  view_.SetFieldText(DialogField::UrlNews, text);
  UrlNewsChange();
}

void RssNewsTabModel::UrlNewsChange() { values_.RSS_Url = view_.FieldText(DialogField::UrlNews); }

void RssNewsTabModel::SetTitles(std::vector<std::string> titles) {
  titles_ = std::move(titles);
  view_.SetEntries(DialogList::TitleNews, titles_);
}

void RssNewsTabModel::RequestFeed(const std::string& address) {
  const Busy busy(requesting_);
  http_.Get(address);
}

std::string RssNewsTabModel::RequestDirectoryList(const std::string& address) {
  const Busy busy(requesting_);
  return directory_.Get(http_, address);
}

void RssNewsTabModel::TabSheet3Show() {
  SetUrlNews(values_.RSS_Url);
  if (values_.RssDirectoryNotFetched && !requesting_) {
    LoadNewsDirectory();
    values_.RssDirectoryNotFetched = false;
  }
}

void RssNewsTabModel::LoadNewsDirectory() {
  view_.SetFeedTitle(kPleaseWait);
  view_.SetEntries(DialogList::Category, {kPleaseWait});
  view_.Select(DialogList::Category, 0);

  http_.TimeOut = kRequestTimeOut;
  http_.InputFileMode = false;
  http_.OutputFileMode = false;
  http_.ReportLevel = kReportLevel;
  bool portInvalid = false;
  if (view_.Checked(DialogCheck::UseProxy)) {
    // The values loaded with the dialog, not what the Proxy tab shows now.
    if (const std::optional<int> port = DecimalPort(values_.Port)) {
      http_.Proxy = values_.Proxy;
      http_.ProxyPort = *port;
    } else {
      // No request goes through a proxy that cannot be addressed; the tab says why.
      http_.Proxy.clear();
      http_.ProxyPort = 0;
      portInvalid = true;
    }
  }

  try {
    std::string title = kNotAvailable;
    if (portInvalid) {
      title = "Not Available (invalid proxy port)";
    } else if (feeds::FetchOrGiveUp(http_, [&] { RequestFeed(values_.RSS_Url); })) {
      // Read as the ticker reads it, so the title shown is the one the run will show.
      const feeds::NewsReading reading = feeds::ReadNewsDocument(http_.Body, http_.ContentType, values_.RSS_Url);
      if (reading.accepted) title = reading.name;
    }
    view_.SetFeedTitle(title);
    listBox1IdCategory_ = {kUserDefinedId};
    // Repaint before the next request.
    view_.ProcessPendingEvents();

    std::string list;
    if (feeds::FetchOrGiveUp(http_, [&] { list = RequestDirectoryList(directory_.CategoryListAddress()); })) {
      std::vector<std::string> names{kUserDefined};
      for (feeds::DirectoryCategory& category : feeds::ReadCategoryList(list)) {
        names.push_back(std::move(category.name));
        listBox1IdCategory_.push_back(std::move(category.id));
      }
      view_.SetEntries(DialogList::Category, names);
      view_.Select(DialogList::Category, 0);
    }
  } catch (const platform::ESockAborted&) {
    // The dialog closed during a request: nothing more to show.
  }
}

void RssNewsTabModel::ComboBox1CategoryChange() {
  ++categoryChoices_;
  if (listingFeeds_) {
    // Chosen while the feed list of an earlier choice is awaited (from inside that wait): end
    // the request; the waiting handler then lists the feeds of this choice instead.
    http_.Abort();
    return;
  }
  if (requesting_) return;
  const Busy busy(listingFeeds_);
  unsigned listed = 0;
  do {
    listed = categoryChoices_;
    ListFeedsOfChosenCategory();
  } while (listed != categoryChoices_ && view_.IsOpen());
}

void RssNewsTabModel::ListFeedsOfChosenCategory() {
  const unsigned choice = categoryChoices_;
  SetTitles({});
  listBox1NewsUrl_.clear();
  const int selected = view_.Selected(DialogList::Category);
  const std::string id = selected >= 0 && static_cast<std::size_t>(selected) < listBox1IdCategory_.size()
                             ? listBox1IdCategory_[static_cast<std::size_t>(selected)]
                             : kUserDefinedId;
  if (id != kUserDefinedId) {
    SetTitles({kPleaseWait});
    view_.Select(DialogList::TitleNews, 0);
    try {
      std::string list;
      if (feeds::FetchOrGiveUp(http_, [&] { list = RequestDirectoryList(directory_.FeedListAddress(id)); })) {
        // An answer that arrives after another choice belongs to no category shown.
        if (choice != categoryChoices_) return;
        std::vector<std::string> titles;
        for (feeds::DirectoryFeed& feed : feeds::ReadFeedList(list)) {
          titles.push_back(std::move(feed.title));
          listBox1NewsUrl_.push_back(std::move(feed.url));
        }
        SetTitles(std::move(titles));
      } else {
        // Say so, rather than leave the wait's text to be taken for an entry.
        SetTitles({kNotAvailable});
      }
    } catch (const platform::ESockAborted&) {
      // The dialog closed, or another category was chosen: nothing of this request shows.
      return;
    }
    if (!titles_.empty()) {
      view_.Select(DialogList::TitleNews, 0);
      view_.SetFeedTitle(titles_.front());
    } else {
      view_.SetFeedTitle("");
    }
    if (!listBox1NewsUrl_.empty()) SetUrlNews(listBox1NewsUrl_.front());
  }
  UrlNewsChange();
}

void RssNewsTabModel::ComboBox2TitleNewsChange() {
  if (requesting_) return;
  const int selected = view_.Selected(DialogList::TitleNews);
  if (selected < 0 || static_cast<std::size_t>(selected) >= titles_.size()) return;
  view_.SetFeedTitle(titles_[static_cast<std::size_t>(selected)]);
  if (static_cast<std::size_t>(selected) < listBox1NewsUrl_.size()) {
    SetUrlNews(listBox1NewsUrl_[static_cast<std::size_t>(selected)]);
  }
}

}  // namespace dialog
