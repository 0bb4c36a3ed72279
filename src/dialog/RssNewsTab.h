#pragma once
// The "RSS News" tab's controls: the feed's title, its address, the category and feed lists.
// Its handlers hand the user's acts to the dialog's model (RssNewsTabModel), which makes the
// directory requests, fills the lists and keeps the working RSS_Url. A showing of the tab runs
// from the event loop, since it may wait for requests.
#include <string>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include "dialog/DialogFonts.h"
#include "dialogmodel/DialogView.h"
#include "dialog/TLabel.h"
#include "dialog/TStaticText.h"
#include "dialog/TTitleText.h"
#include "dialog/WidgetOwner.h"

class TForm2;

namespace dialog {

class RssNewsTab {
 public:
  RssNewsTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form);
  ~RssNewsTab();
  RssNewsTab(const RssNewsTab&) = delete;
  RssNewsTab& operator=(const RssNewsTab&) = delete;

  // Where the directory lists are asked for: "http://host[:port]"; empty means the built-in.
  void SetDirectoryBase(const std::string& base);
  const std::string& DirectoryBase() const;

  // The handlers.
  void TabSheet3Show();
  void ComboBox1CategoryChange();
  void ComboBox2TitleNewsChange();
  void UrlNewsChange();

  // Sets the text of UrlNews, showing the address from its beginning; runs no handler.
  void SetUrlNewsText(const std::string& text);
  // The entries of one of the tab's lists, each shown exactly as it stands; nothing selected.
  void SetEntries(DialogList list, const std::vector<std::string>& entries);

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

 private:
  static void AddItem(Fl_Choice& list, const std::string& text);
  static void ShowDeferred(void* tab);

  TForm2& form_;
  WidgetOwner owner_;
};

}  // namespace dialog
