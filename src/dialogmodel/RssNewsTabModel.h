#pragma once
// The "RSS News" tab's logic: the address of the news feed, typed or picked from the news
// directory (categories, then the feeds of one category), which becomes the working RSS_Url,
// and the title of the current feed. The first showing of the tab in a dialog fetches the
// feed's title and the category list (the working values' flag tells whether that happened).
//
// Every request runs on the main thread through the tab's own HTTP client, which lets the
// view handle its events while it waits; closing the dialog ends a pending request. The last
// category chosen wins: choosing one while the feed list of another is awaited ends that
// request, and the feeds of the new choice are asked for instead. Other handlers that would
// make a request while one waits do nothing.
#include <string>
#include <vector>

#include "dialogmodel/DialogView.h"
#include "dialogmodel/NewsDirectoryClient.h"
#include "dialogmodel/WorkingValues.h"
#include "platform/TNMHTTP.h"

namespace dialog {

class RssNewsTabModel {
 public:
  static constexpr const char* kPleaseWait = "Please wait...";
  static constexpr const char* kNotAvailable = "Not Available";
  static constexpr const char* kUserDefined = "User Defined";
  static constexpr const char* kUserDefinedId = "0";

  RssNewsTabModel(DialogView& view, WorkingValues& values);
  RssNewsTabModel(const RssNewsTabModel&) = delete;
  RssNewsTabModel& operator=(const RssNewsTabModel&) = delete;

  // Where the directory lists are asked for: "http://host[:port]"; empty means the built-in.
  void SetDirectoryBase(const std::string& base) { directory_.SetBase(base); }
  const std::string& DirectoryBase() const { return directory_.Base(); }

  // The handlers.
  void TabSheet3Show();
  void ComboBox1CategoryChange();
  void ComboBox2TitleNewsChange();
  void UrlNewsChange();

  // The invisible lists that run parallel to the two drop-down lists.
  const std::vector<std::string>& ListBox1IdCategory() const { return listBox1IdCategory_; }
  const std::vector<std::string>& ListBox1NewsUrl() const { return listBox1NewsUrl_; }

 private:
  void LoadNewsDirectory();
  // Fills the feed list for the category selected now; gives up, showing nothing of the
  // answer, when the dialog closes or another category is chosen during the request.
  void ListFeedsOfChosenCategory();
  // One GET of the feed, or of a directory list through the directory client (its body is
  // returned), the tab marked busy while it waits. Throws ESockAborted when the dialog closed
  // meanwhile, ESockError on a failure.
  void RequestFeed(const std::string& address);
  std::string RequestDirectoryList(const std::string& address);
  void SetUrlNews(const std::string& text);
  void SetTitles(std::vector<std::string> titles);

  DialogView& view_;
  WorkingValues& values_;
  // The form's HTTP client (NMHTTP1), for the feed and the directory alike.
  platform::TNMHTTP http_;
  NewsDirectoryClient directory_;
  std::vector<std::string> listBox1IdCategory_;
  std::vector<std::string> listBox1NewsUrl_;
  // The entries of the feed list as shown.
  std::vector<std::string> titles_;
  bool requesting_ = false;
  // Set while ComboBox1CategoryChange lists feeds; the count of choices tells it whether the
  // user chose again meanwhile.
  bool listingFeeds_ = false;
  unsigned categoryChoices_ = 0;
};

}  // namespace dialog
