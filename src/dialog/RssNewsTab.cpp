#include "dialog/RssNewsTab.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "dialog/ConfigurationTab.h"
#include "dialog/DialogLabels.h"
#include "dialog/DialogStyle.h"
#include "dialog/DropDownList.h"
#include "dialog/TForm2.h"
#include "feeds/DirectoryLists.h"
#include "feeds/FeedClient.h"
#include "feeds/NewsFeed.h"

namespace dialog {
namespace {

constexpr const char* kNoteText =
    "NOTE: If you already have the URL of a RSS feed, you can  type it in the \"URL News\" field. Or you can "
    "choose  any Title News from Category. Direct Internet access is required.";
constexpr const char* kDesignTitle = "Not Available  ";
constexpr int kRequestTimeOut = 5000;
constexpr int kReportLevel = 2;
constexpr int kItemHeight = 16;

// The menu items' label type: the text drawn as it stands. The toolkit's own label types read
// "&" as a shortcut mark and "@" as a symbol; feed titles hold both.
constexpr Fl_Labeltype kLiteralLabel = FL_FREE_LABELTYPE;

void DrawLiteralLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align /*align*/) {
  if (label->value == nullptr) return;
  fl_font(label->font, label->size);
  fl_color(label->color);
  fl_push_clip(x, y, w, h);
  const int baseline = y + (h - fl_height()) / 2 + fl_height() - fl_descent();
  fl_draw(label->value, static_cast<int>(std::strlen(label->value)), x + 2, baseline);
  fl_pop_clip();
}

void MeasureLiteralLabel(const Fl_Label* label, int& w, int& h) {
  if (label->value == nullptr) {
    w = h = 0;
    return;
  }
  fl_font(label->font, label->size);
  w = static_cast<int>(fl_width(label->value, static_cast<int>(std::strlen(label->value)))) + 4;
  h = fl_height();
}

// The proxy port as the registry holds it: decimal digits, optionally signed, nothing else.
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

// Makes an FL_SHOW of the page it stands on known: the page shows when its tab is chosen.
class ShowWatcher : public Fl_Widget {
 public:
  ShowWatcher(int x, int y, Fl_Callback* onShow, void* data) : Fl_Widget(x, y, 0, 0), onShow_(onShow), data_(data) {
    box(FL_NO_BOX);
    clear_visible_focus();
  }
  int handle(int event) override {
    if (event == FL_SHOW) onShow_(this, data_);
    return Fl_Widget::handle(event);
  }

 protected:
  void draw() override {}

 private:
  Fl_Callback* onShow_;
  void* data_;
};

Fl_Choice& MakeList(WidgetOwner& owner, int x, int y, int w, int h, const DialogFonts& fonts) {
  Fl_Choice& list = owner.Make<DropDownList>(x, y, w, h);
  list.textfont(fonts.verdana);
  list.textsize(kFormFontSize);
  list.box(FL_DOWN_BOX);
  list.down_box(FL_BORDER_BOX);
  list.color(FL_WHITE);
  // Picking an entry runs the handler, also when it is the entry already shown.
  list.when(FL_WHEN_RELEASE_ALWAYS);
  return list;
}

}  // namespace

RssNewsTab::RssNewsTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form)
    : TabSheet3(sheet), form_(form) {
  Fl::set_labeltype(kLiteralLabel, DrawLiteralLabel, MeasureLiteralLabel);
  const int x = originX;
  const int y = originY;
  const Fl_Font bold = static_cast<Fl_Font>(fonts.msSansSerif + 1);
  Label17 = &MakeLabel(owner_, x + 158, y + 30, 181, 16, "Setup RSS news channel:", fonts.verdanaBold, kFormFontSize,
                       TextColor());
  Label18 = &MakeLabel(owner_, x + 71, y + 57, 147, 16, "Current Title of News:", fonts.verdana, kFormFontSize,
                       TextColor());
  StaticText3 = &owner_.Make<TTitleText>(x + 71, y + 72, 345, 30, kDesignTitle);
  Fl::set_font(bold, "BLiberation Sans");
  StaticText3->labelfont(bold);
  StaticText3->labelsize(kSmallFontSize);
  StaticText3->labelcolor(fl_rgb_color(107, 112, 133));
  Label19 = &MakeLabel(owner_, x + 71, y + 104, 70, 16, "URL News:", fonts.verdana, kFormFontSize, TextColor());
  UrlNews = &owner_.Make<Fl_Input>(x + 71, y + 123, 345, 21);
  UrlNews->textfont(fonts.verdana);
  UrlNews->textsize(kFormFontSize);
  UrlNews->box(FL_DOWN_BOX);
  UrlNews->color(FL_WHITE);
  UrlNews->when(FL_WHEN_CHANGED);
  UrlNews->callback([](Fl_Widget*, void* tab) {
    auto& self = *static_cast<RssNewsTab*>(tab);
    self.form_.Guarded([&self] { self.UrlNewsChange(); });
  }, this);
  Label20 = &MakeLabel(owner_, x + 71, y + 156, 66, 16, "Category:", fonts.verdana, kFormFontSize, TextColor());
  ComboBox1Category = &MakeList(owner_, x + 71, y + 174, 345, 22, fonts);
  ComboBox1Category->callback([](Fl_Widget*, void* tab) {
    auto& self = *static_cast<RssNewsTab*>(tab);
    self.form_.Guarded([&self] { self.ComboBox1CategoryChange(); });
  }, this);
  Label21 = &MakeLabel(owner_, x + 71, y + 208, 75, 16, "Title News:", fonts.verdana, kFormFontSize, TextColor());
  ComboBox2TitleNews = &MakeList(owner_, x + 71, y + 225, 345, 22, fonts);
  ComboBox2TitleNews->callback([](Fl_Widget*, void* tab) {
    auto& self = *static_cast<RssNewsTab*>(tab);
    self.form_.Guarded([&self] { self.ComboBox2TitleNewsChange(); });
  }, this);
  StaticText4 = &owner_.Make<TStaticText>(x + 70, y + 260, 347, 51, kNoteText);
  StaticText4->labelfont(fonts.msSansSerif);
  StaticText4->labelsize(kSmallFontSize);
  StaticText4->labelcolor(TextColor());
  owner_.Make<ShowWatcher>(x, y, [](Fl_Widget*, void* tab) { Fl::add_timeout(0.0, &RssNewsTab::ShowDeferred, tab); },
                           this);

  // Every wait of a request keeps the dialog alive; a dialog closed meanwhile ends it.
  NMHTTP1.ProcessMessages = [this] {
    Fl::check();
    if (!form_.Visible()) NMHTTP1.Abort();
  };
}

RssNewsTab::~RssNewsTab() { Fl::remove_timeout(&RssNewsTab::ShowDeferred, this); }

void RssNewsTab::ShowDeferred(void* tab) {
  // Run from the event loop rather than inside the tab control's own event handling, since a
  // showing may wait for requests.
  auto& self = *static_cast<RssNewsTab*>(tab);
  self.form_.Guarded([&self] { self.TabSheet3Show(); });
}

std::string RssNewsTab::UrlNewsText() const {
  return std::string(UrlNews->value(), static_cast<std::size_t>(UrlNews->size()));
}

void RssNewsTab::SetUrlNews(const std::string& text) {
  UrlNews->value(text.data(), static_cast<int>(text.size()));
  // Show the address from its beginning, as an edit field given a text does.
  UrlNews->position(0);
  UrlNewsChange();
}

void RssNewsTab::UrlNewsChange() { form_.RSS_Url = UrlNewsText(); }

void RssNewsTab::ClearItems(Fl_Choice& list) {
  list.clear();
  list.redraw();
}

void RssNewsTab::AddItem(Fl_Choice& list, const std::string& text) {
  // add() parses "/", "&", "_" and "\\"; replace() takes the text as it stands.
  const int index = list.add("-");
  list.replace(index, text.c_str());
  Fl_Menu_Item& item = const_cast<Fl_Menu_Item&>(list.menu()[index]);
  item.labeltype(kLiteralLabel);
  item.labelfont(list.textfont());
  item.labelsize(list.textsize());
  list.redraw();
}

void RssNewsTab::RequestFeed(const std::string& address) {
  const Busy busy(requesting_);
  NMHTTP1.Get(address);
}

std::string RssNewsTab::RequestDirectoryList(const std::string& address) {
  const Busy busy(requesting_);
  return directory_.Get(NMHTTP1, address);
}

void RssNewsTab::TabSheet3Show() {
  SetUrlNews(form_.RSS_Url);
  if (form_.RssDirectoryNotFetched && !requesting_) {
    LoadNewsDirectory();
    form_.RssDirectoryNotFetched = false;
  }
}

void RssNewsTab::LoadNewsDirectory() {
  StaticText3->SetCaption(kPleaseWait);
  ClearItems(*ComboBox1Category);
  AddItem(*ComboBox1Category, kPleaseWait);
  ComboBox1Category->value(0);

  NMHTTP1.TimeOut = kRequestTimeOut;
  NMHTTP1.InputFileMode = false;
  NMHTTP1.OutputFileMode = false;
  NMHTTP1.ReportLevel = kReportLevel;
  bool portInvalid = false;
  if (form_.Configuration().CheckBox1Proxy->value() != 0) {
    // The values loaded with the dialog, not what the Proxy tab shows now.
    if (const std::optional<int> port = DecimalPort(form_.Port)) {
      NMHTTP1.Proxy = form_.Proxy;
      NMHTTP1.ProxyPort = *port;
    } else {
      // No request goes through a proxy that cannot be addressed; the tab says why.
      NMHTTP1.Proxy.clear();
      NMHTTP1.ProxyPort = 0;
      portInvalid = true;
    }
  }

  try {
    std::string title = kNotAvailable;
    if (portInvalid) {
      title = "Not Available (invalid proxy port)";
    } else if (feeds::FetchOrGiveUp(NMHTTP1, [&] { RequestFeed(form_.RSS_Url); })) {
      // Read as the ticker reads it, so the title shown is the one the run will show.
      const feeds::NewsReading reading = feeds::ReadNewsDocument(NMHTTP1.Body, NMHTTP1.ContentType, form_.RSS_Url);
      if (reading.accepted) title = reading.name;
    }
    StaticText3->SetCaption(title);
    ListBox1IdCategory = {kUserDefinedId};
    // Repaint before the next request.
    Fl::check();

    std::string list;
    if (feeds::FetchOrGiveUp(NMHTTP1, [&] { list = RequestDirectoryList(directory_.CategoryListAddress()); })) {
      ClearItems(*ComboBox1Category);
      AddItem(*ComboBox1Category, kUserDefined);
      ComboBox1Category->value(0);
      for (feeds::DirectoryCategory& category : feeds::ReadCategoryList(list)) {
        AddItem(*ComboBox1Category, category.name);
        ListBox1IdCategory.push_back(std::move(category.id));
      }
    }
  } catch (const platform::ESockAborted&) {
    // The dialog closed during a request: nothing more to show.
  }
}

void RssNewsTab::ComboBox1CategoryChange() {
  ++categoryChoices_;
  if (listingFeeds_) {
    // Chosen while the feed list of an earlier choice is awaited (from inside that wait): end
    // the request; the waiting handler then lists the feeds of this choice instead.
    NMHTTP1.Abort();
    return;
  }
  if (requesting_) return;
  const Busy busy(listingFeeds_);
  unsigned listed = 0;
  do {
    listed = categoryChoices_;
    ListFeedsOfChosenCategory();
  } while (listed != categoryChoices_ && form_.Visible());
}

void RssNewsTab::ListFeedsOfChosenCategory() {
  const unsigned choice = categoryChoices_;
  ClearItems(*ComboBox2TitleNews);
  ListBox1NewsUrl.clear();
  const int selected = ComboBox1Category->value();
  const std::string id = selected >= 0 && static_cast<std::size_t>(selected) < ListBox1IdCategory.size()
                             ? ListBox1IdCategory[static_cast<std::size_t>(selected)]
                             : kUserDefinedId;
  if (id != kUserDefinedId) {
    AddItem(*ComboBox2TitleNews, kPleaseWait);
    ComboBox2TitleNews->value(0);
    try {
      std::string list;
      if (feeds::FetchOrGiveUp(NMHTTP1, [&] { list = RequestDirectoryList(directory_.FeedListAddress(id)); })) {
        // An answer that arrives after another choice belongs to no category shown.
        if (choice != categoryChoices_) return;
        ClearItems(*ComboBox2TitleNews);
        for (feeds::DirectoryFeed& feed : feeds::ReadFeedList(list)) {
          AddItem(*ComboBox2TitleNews, feed.title);
          ListBox1NewsUrl.push_back(std::move(feed.url));
        }
      } else {
        // Say so, rather than leave the wait's text to be taken for an entry.
        ClearItems(*ComboBox2TitleNews);
        AddItem(*ComboBox2TitleNews, kNotAvailable);
      }
    } catch (const platform::ESockAborted&) {
      // The dialog closed, or another category was chosen: nothing of this request shows.
      return;
    }
    if (ComboBox2TitleNews->size() > 1) {  // the menu's end mark counts too
      ComboBox2TitleNews->value(0);
      StaticText3->SetCaption(ComboBox2TitleNews->text(0));
    } else {
      StaticText3->SetCaption("");
    }
    if (!ListBox1NewsUrl.empty()) SetUrlNews(ListBox1NewsUrl.front());
  }
  form_.RSS_Url = UrlNewsText();
}

void RssNewsTab::ComboBox2TitleNewsChange() {
  if (requesting_) return;
  const int selected = ComboBox2TitleNews->value();
  if (selected < 0) return;
  StaticText3->SetCaption(ComboBox2TitleNews->text(selected));
  if (static_cast<std::size_t>(selected) < ListBox1NewsUrl.size()) {
    SetUrlNews(ListBox1NewsUrl[static_cast<std::size_t>(selected)]);
  }
}

}  // namespace dialog
