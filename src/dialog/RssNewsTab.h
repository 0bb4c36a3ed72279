#pragma once
// The "RSS News" tab: the news feed, which changes TForm2's working RSS_Url; the first showing
// of the tab fetches the news directory (TForm2's flag tells whether that happened). It holds
// no controls yet; the page is there so the tab shows.
#include <FL/Fl_Group.H>

#include "dialog/DialogFonts.h"
#include "dialog/WidgetOwner.h"

class TForm2;

namespace dialog {

class RssNewsTab {
 public:
  RssNewsTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form);
  RssNewsTab(const RssNewsTab&) = delete;
  RssNewsTab& operator=(const RssNewsTab&) = delete;

  Fl_Group& TabSheet3;

 private:
  TForm2& form_;
  WidgetOwner owner_;
};

}  // namespace dialog
