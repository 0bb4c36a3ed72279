#pragma once
// The "RSS News" tab: the address of the news feed, typed or picked from the news directory
// (categories, then the feeds of one category), which becomes TForm2's working RSS_Url, and
// the title of the current feed. The first showing of the tab in a dialog fetches the feed's
// title and the category list (TForm2's flag tells whether that happened).
//
// Every request runs on the main thread through the tab's own HTTP client, which keeps the
// dialog painted and answering input while it waits; closing the dialog ends a pending
// request. The last category chosen wins: choosing one while the feed list of another is
// awaited ends that request, and the feeds of the new choice are asked for instead. Other
// handlers that would make a request while one waits do nothing.
#include <string>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include "dialog/DialogFonts.h"
#include "dialog/NewsDirectoryClient.h"
#include "dialog/TLabel.h"
#include "dialog/TStaticText.h"
#include "dialog/TTitleText.h"
#include "dialog/WidgetOwner.h"
#include "platform/TNMHTTP.h"

class TForm2;

namespace dialog {

class RssNewsTab {
 public:
  static constexpr const char* kPleaseWait = "Please wait...";
  static constexpr const char* kNotAvailable = "Not Available";
  static constexpr const char* kUserDefined = "User Defined";
  static constexpr const char* kUserDefinedId = "0";

  RssNewsTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form);
  ~RssNewsTab();
  RssNewsTab(const RssNewsTab&) = delete;
  RssNewsTab& operator=(const RssNewsTab&) = delete;

  // Where the directory lists are asked for: "http://host[:port]"; empty means the built-in.
  void SetDirectoryBase(const std::string& base) { directory_.SetBase(base); }
  const std::string& DirectoryBase() const { return directory_.Base(); }

  // The handlers.
  void TabSheet3Show();
  void ComboBox1CategoryChange();
  void ComboBox2TitleNewsChange();
  void UrlNewsChange();

  // The text of UrlNews, whole (it may hold any byte).
  std::string UrlNewsText() const;
  // True while a request of the tab waits.
  bool Requesting() const { return requesting_; }

  Fl_Group& TabSheet3;
  TLabel* Label17 = nullptr;
  TLabel* Label18 = nullptr;
  TTitleText* StaticText3 = nullptr;
  TLabel* Label19 = nullptr;
  Fl_Input* UrlNews = nullptr;
  TLabel* Label20 = nullptr;
  Fl_Choice* ComboBox1Category = nullptr;
  TLabel* Label21 = nullptr;
  Fl_Choice* ComboBox2TitleNews = nullptr;
  TStaticText* StaticText4 = nullptr;
  // The invisible lists that run parallel to the two drop-down lists.
  std::vector<std::string> ListBox1IdCategory;
  std::vector<std::string> ListBox1NewsUrl;

  platform::TNMHTTP NMHTTP1;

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
  // Empties a drop-down list; AddItem adds a text that is shown exactly as it stands.
  static void ClearItems(Fl_Choice& list);
  static void AddItem(Fl_Choice& list, const std::string& text);
  static void ShowDeferred(void* tab);

  TForm2& form_;
  NewsDirectoryClient directory_;
  bool requesting_ = false;
  // Set while ComboBox1CategoryChange lists feeds; the count of choices tells it whether the
  // user chose again meanwhile.
  bool listingFeeds_ = false;
  unsigned categoryChoices_ = 0;
  WidgetOwner owner_;
};

}  // namespace dialog
