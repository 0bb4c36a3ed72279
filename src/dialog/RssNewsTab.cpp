/*
 * Builds the "RSS News" page's controls on the given sheet and wires each one's callback through
 * the form model's Guarded to the model's RssNews handlers, so a thrown error becomes a report
 * rather than leaving the event loop. A zero-size ShowWatcher placed on the page catches FL_SHOW
 * and schedules TabSheet3Show for the next turn of the event loop. The model writes back through
 * SetUrlNewsText and SetEntries. SetEntries adds list items under a label type registered in the
 * constructor, which draws and measures titles without reading any mark in them.
 */
#include "dialog/RssNewsTab.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <cstring>

#include "dialog/DialogLabels.h"
#include "dialogmodel/DialogModel.h"
#include "dialog/DialogStyle.h"
#include "dialog/DropDownList.h"
#include "dialog/TForm2.h"
#include "dialogmodel/DialogTexts.h"

namespace dialog {
namespace {

// The menu items' label type: the text drawn as it stands. The toolkit's own label types read
// "&" as a shortcut mark and "@" as a symbol; feed titles hold both.
constexpr Fl_Labeltype kLiteralLabel = FL_FREE_LABELTYPE;

// Draws the whole label on one line, 2 pixels in, ignoring the alignment and clipped to the item's
// box. The text is centred vertically: with h = 20, a font height of 16 and a descent of 4, the
// baseline is y + 2 + 16 - 4 = y + 14.
void DrawLiteralLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align /*align*/) {
  if (label->value == nullptr) return;
  fl_font(label->font, label->size);
  fl_color(label->color);
  fl_push_clip(x, y, w, h);
  const int baseline = y + (h - fl_height()) / 2 + fl_height() - fl_descent();
  fl_draw(label->value, static_cast<int>(std::strlen(label->value)), x + 2, baseline);
  fl_pop_clip();
}

// The 4 extra pixels leave a 2-pixel margin on each side, matching the x + 2 used by
// DrawLiteralLabel. A label with no text measures 0 by 0.
void MeasureLiteralLabel(const Fl_Label* label, int& w, int& h) {
  if (label->value == nullptr) {
    w = h = 0;
    return;
  }
  fl_font(label->font, label->size);
  w = static_cast<int>(fl_width(label->value, static_cast<int>(std::strlen(label->value)))) + 4;
  h = fl_height();
}

// Makes an FL_SHOW of the page it stands on known: the page shows when its tab is chosen.
class ShowWatcher : public Fl_Widget {
 public:
  // Having zero size, it takes no room on the page and can never be under the pointer. It is made
  // while the page group is open, so it becomes one of the page's children and gets the page's
  // FL_SHOW events.
  ShowWatcher(int x, int y, Fl_Callback* onShow, void* data) : Fl_Widget(x, y, 0, 0), onShow_(onShow), data_(data) {
    box(FL_NO_BOX);
    clear_visible_focus();
  }
  int handle(int event) override {
    // Fires on every FL_SHOW, so each time the page comes to the front, not just the first time.
    if (event == FL_SHOW) onShow_(this, data_);
    return Fl_Widget::handle(event);
  }

 protected:
  // Draws nothing; the widget only listens for events.
  void draw() override {}

 private:
  Fl_Callback* onShow_;
  void* data_;
};

// Both drop-down lists share this look: the Verdana face at the form's size, a sunken box and a
// white ground.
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
  // The label type is registered for the whole program before any list item uses it. Registering
  // it again for each new tab puts the same two functions back in the same slot.
  Fl::set_labeltype(kLiteralLabel, DrawLiteralLabel, MeasureLiteralLabel);
  const int x = originX;
  const int y = originY;
  const Fl_Font bold = static_cast<Fl_Font>(fonts.msSansSerif + 1);
  Label17 = &MakeLabel(owner_, x + 158, y + 30, 181, 16, "Setup RSS news channel:", fonts.verdanaBold, kFormFontSize,
                       TextColor());
  Label18 = &MakeLabel(owner_, x + 71, y + 57, 147, 16, "Current Title of News:", fonts.verdana, kFormFontSize,
                       TextColor());
  StaticText3 = &owner_.Make<TTitleText>(x + 71, y + 72, 345, 30, kFeedTitleDesignText);
  // In FLTK, a leading "B" in a font name asks for the bold face of the named family.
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
  // With FL_WHEN_CHANGED, the handler runs on every edit the user makes. Setting the field from
  // code through SetUrlNewsText does not run it.
  UrlNews->callback([](Fl_Widget*, void* tab) {
    auto& self = *static_cast<RssNewsTab*>(tab);
    self.form_.Model().Guarded([&self] { self.UrlNewsChange(); });
  }, this);
  Label20 = &MakeLabel(owner_, x + 71, y + 156, 66, 16, "Category:", fonts.verdana, kFormFontSize, TextColor());
  ComboBox1Category = &MakeList(owner_, x + 71, y + 174, 345, 22, fonts);
  ComboBox1Category->callback([](Fl_Widget*, void* tab) {
    auto& self = *static_cast<RssNewsTab*>(tab);
    self.form_.Model().Guarded([&self] { self.ComboBox1CategoryChange(); });
  }, this);
  Label21 = &MakeLabel(owner_, x + 71, y + 208, 75, 16, "Title News:", fonts.verdana, kFormFontSize, TextColor());
  ComboBox2TitleNews = &MakeList(owner_, x + 71, y + 225, 345, 22, fonts);
  ComboBox2TitleNews->callback([](Fl_Widget*, void* tab) {
    auto& self = *static_cast<RssNewsTab*>(tab);
    self.form_.Model().Guarded([&self] { self.ComboBox2TitleNewsChange(); });
  }, this);
  StaticText4 = &owner_.Make<TStaticText>(x + 70, y + 260, 347, 51, kRssNoteText);
  StaticText4->labelfont(fonts.msSansSerif);
  StaticText4->labelsize(kSmallFontSize);
  StaticText4->labelcolor(TextColor());
  // The zero-second timeout runs ShowDeferred once control is back in the event loop, after the
  // tab switch that sent FL_SHOW has finished.
  owner_.Make<ShowWatcher>(x, y, [](Fl_Widget*, void* tab) { Fl::add_timeout(0.0, &RssNewsTab::ShowDeferred, tab); },
                           this);
}

// A showing may still be waiting in the timeout queue; removing it stops ShowDeferred from being
// called on a tab that no longer exists.
RssNewsTab::~RssNewsTab() { Fl::remove_timeout(&RssNewsTab::ShowDeferred, this); }

void RssNewsTab::ShowDeferred(void* tab) {
  // Run from the event loop rather than inside the tab control's own event handling, since a
  // showing may wait for requests.
  auto& self = *static_cast<RssNewsTab*>(tab);
  self.form_.Model().Guarded([&self] { self.TabSheet3Show(); });
}

void RssNewsTab::SetDirectoryBase(const std::string& base) { form_.Model().RssNews().SetDirectoryBase(base); }
const std::string& RssNewsTab::DirectoryBase() const { return form_.Model().RssNews().DirectoryBase(); }

void RssNewsTab::TabSheet3Show() { form_.Model().RssNews().TabSheet3Show(); }
void RssNewsTab::ComboBox1CategoryChange() { form_.Model().RssNews().ComboBox1CategoryChange(); }
void RssNewsTab::ComboBox2TitleNewsChange() { form_.Model().RssNews().ComboBox2TitleNewsChange(); }
void RssNewsTab::UrlNewsChange() { form_.Model().RssNews().UrlNewsChange(); }

void RssNewsTab::SetUrlNewsText(const std::string& text) {
  // Passing the length sets the field from the string's bytes without depending on a terminating
  // null.
  UrlNews->value(text.data(), static_cast<int>(text.size()));
  // Show the address from its beginning, as an edit field given a text does.
  UrlNews->position(0);
}

void RssNewsTab::SetEntries(DialogList list, const std::vector<std::string>& entries) {
  // Any list that is not Category fills the title list.
  Fl_Choice& choice = list == DialogList::Category ? *ComboBox1Category : *ComboBox2TitleNews;
  // Clearing leaves no item selected. An empty vector therefore leaves the list empty.
  choice.clear();
  choice.redraw();
  for (const std::string& entry : entries) AddItem(choice, entry);
}

void RssNewsTab::AddItem(Fl_Choice& list, const std::string& text) {
  // add() parses "/", "&", "_" and "\\"; replace() takes the text as it stands.
  const int index = list.add("-");
  list.replace(index, text.c_str());
  // menu() hands back a read-only pointer into the choice's own item array; the cast lets this
  // code set drawing attributes on the item that was just added.
  Fl_Menu_Item& item = const_cast<Fl_Menu_Item&>(list.menu()[index]);
  // The item gets the list's text font and size, so DrawLiteralLabel and MeasureLiteralLabel use
  // the same face as the rest of the list.
  item.labeltype(kLiteralLabel);
  item.labelfont(list.textfont());
  item.labelsize(list.textsize());
  list.redraw();
}

}  // namespace dialog
