#include "dialog/DropDownList.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Menu_Window.H>

#include <algorithm>
#include <optional>
#include <string_view>

#include "dialog/ListMoves.h"

namespace dialog {
namespace {

// The entry's text as the toolkit's own label type draws it: the doubled '&' made single.
std::string PlainText(const char* label) {
  std::string text;
  for (const char* c = label; *c != '\0'; ++c) {
    text += *c;
    if (*c == '&' && c[1] == '&') ++c;
  }
  return text;
}

std::optional<ListMove> MoveOf(int key) {
  switch (key) {
    case FL_Up:
      return ListMove::kUp;
    case FL_Down:
      return ListMove::kDown;
    case FL_Page_Up:
      return ListMove::kPageUp;
    case FL_Page_Down:
      return ListMove::kPageDown;
    case FL_Home:
      return ListMove::kHome;
    case FL_End:
      return ListMove::kEnd;
    default:
      return std::nullopt;
  }
}

// What the key of the current event types: printable text, with neither Ctrl nor Alt held.
std::string_view TypedText() {
  if (Fl::event_state(FL_CTRL | FL_ALT | FL_META) != 0 || Fl::event_length() <= 0) return {};
  const std::string_view text(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()));
  const auto first = static_cast<unsigned char>(text.front());
  return first < 0x20 || first == 0x7F ? std::string_view() : text;
}

bool OpensTheList() {
  const int key = Fl::event_key();
  return key == FL_F + 4 || (Fl::event_alt() != 0 && (key == FL_Down || key == FL_Up));
}

// The rows of the open list. Each row is one entry, shown as it stands; every scroll leaves a
// whole row at the top, and the list is as tall as its rows, so no row is ever cut.
class PopupRows : public Fl_Hold_Browser {
 public:
  PopupRows(int w, int rows, const Fl_Choice& owner, const std::vector<std::string>& entries)
      : Fl_Hold_Browser(0, 0, w, 0), shownRows_(rows) {
    box(FL_BORDER_BOX);
    color(owner.color());
    textfont(owner.textfont());
    textsize(owner.textsize());
    format_char(0);  // texts show as they are, '@' included
    column_char(0);  // and tabs too
    has_scrollbar(Fl_Browser_::VERTICAL);
    for (const std::string& entry : entries) add(entry.c_str());
    rowHeight_ = size() > 0 ? item_height(item_first()) : 0;
    resize(0, 0, w, shownRows_ * rowHeight_ + Fl::box_dh(box()));
    scrollbar.linesize(rowHeight_);
    scrollbar.callback([](Fl_Widget*, void* rows) { static_cast<PopupRows*>(rows)->Scrolled(); }, this);
  }

  // The entry selected (from 0), or -1.
  int Selected() const { return value() - 1; }

  // Selects `entry` and scrolls as little as shows it.
  void Select(int entry) {
    if (entry < 0 || entry >= size()) return;
    const int top = TopEntry();
    SelectAndShow(entry, entry < top ? entry : entry >= top + shownRows_ ? entry - shownRows_ + 1 : top);
  }

  // Selects `entry` and shows it about the middle, as the list opens.
  void Centre(int entry) {
    if (entry < 0 || entry >= size()) return;
    SelectAndShow(entry, entry - shownRows_ / 2);
  }

  void ScrollRows(int rows) { ScrollTo(TopEntry() + rows); }

 private:
  int TopEntry() const { return rowHeight_ > 0 ? position() / rowHeight_ : 0; }

  void SelectAndShow(int entry, int top) {
    // Selecting scrolls the toolkit's way, the entry to the middle at any pixel; then the rows
    // are put where they belong.
    value(entry + 1);
    ScrollTo(top);
  }

  void ScrollTo(int top) {
    top = std::clamp(top, 0, std::max(0, size() - shownRows_));
    position(top * rowHeight_);
  }

  // A drag of the scroll bar stops on the nearest whole row.
  void Scrolled() {
    if (rowHeight_ <= 0) return;
    ScrollTo((static_cast<int>(scrollbar.value()) + rowHeight_ / 2) / rowHeight_);
  }

  int shownRows_;
  int rowHeight_ = 0;
};

// The open list: a borderless window holding the rows; records the entry taken.
class PopupList : public Fl_Menu_Window {
 public:
  PopupList(const Fl_Choice& owner, const std::vector<std::string>& entries, TypeAhead& typeAhead)
      : Fl_Menu_Window(0, 0, owner.w(), 0),
        rows_(owner.w(), std::min(static_cast<int>(entries.size()), DropDownList::kVisibleRows), owner, entries),
        entries_(entries),
        typeAhead_(typeAhead) {
    end();
    set_modal();
    clear_border();
    resize(0, 0, rows_.w(), rows_.h());
    rows_.when(FL_WHEN_RELEASE_ALWAYS);
    rows_.callback([](Fl_Widget*, void* popup) { static_cast<PopupList*>(popup)->Released(); }, this);
    callback([](Fl_Widget* window, void*) { window->hide(); });
    rows_.Centre(owner.value());
  }

  int handle(int event) override {
    // A click outside the list closes it.
    if (event == FL_PUSH && (Fl::event_x_root() < x() || Fl::event_x_root() >= x() + w() ||
                             Fl::event_y_root() < y() || Fl::event_y_root() >= y() + h())) {
      hide();
      return 1;
    }
    if (event == FL_MOUSEWHEEL) {
      rows_.ScrollRows(Fl::event_dy() * DropDownList::kWheelRows);
      return 1;
    }
    // The list is modal: every key is its own.
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      Key();
      return 1;
    }
    return Fl_Menu_Window::handle(event);
  }

  void Open() {
    show();
    // The keys come here, not to the rows, which would move and scroll in their own way.
    Fl::focus(this);
    Fl::grab(this);
    while (shown()) Fl::wait();
    Fl::grab(nullptr);
  }

  // The entry taken (from 0), or -1.
  int Taken() const { return taken_; }

 private:
  void Key() {
    const int key = Fl::event_key();
    if (key == FL_Escape) {
      hide();
    } else if (key == FL_Enter || key == FL_KP_Enter) {
      TakeSelected();
    } else if (const std::optional<ListMove> move = MoveOf(key)) {
      rows_.Select(MovedSelection(rows_.Selected(), rows_.size(), *move, DropDownList::kVisibleRows));
    } else if (const std::string_view text = TypedText(); !text.empty()) {
      const std::string& typed = typeAhead_.Type(text, TypeAhead::Clock::now());
      rows_.Select(FindTypedEntry(entries_, typed, rows_.Selected()));
    }
  }

  // The rows' callback, which also runs when a click only moves the scroll bar: a mouse
  // release on a row takes it.
  void Released() {
    if (Fl::event() != FL_RELEASE) return;
    if (rows_.scrollbar.visible() && Fl::event_inside(&rows_.scrollbar)) return;
    TakeSelected();
  }

  void TakeSelected() {
    taken_ = rows_.Selected();
    hide();
  }

  PopupRows rows_;
  const std::vector<std::string>& entries_;
  TypeAhead& typeAhead_;
  int taken_ = -1;
};

}  // namespace

DropDownList::DropDownList(int x, int y, int w, int h) : Fl_Choice(x, y, w, h) {}

std::vector<std::string> DropDownList::Entries() const {
  std::vector<std::string> texts;
  const Fl_Menu_Item* items = menu();
  for (int i = 0; items != nullptr && items[i].label() != nullptr; ++i) {
    // A label type of the dialog's own draws the text as it stands.
    texts.push_back(items[i].labeltype() == FL_NORMAL_LABEL ? PlainText(items[i].label()) : items[i].label());
  }
  return texts;
}

int DropDownList::handle(int event) {
  // Keys that reach the control while its list is open (the window manager may hand the focus
  // back to the dialog) belong to the list.
  if (openList_ != nullptr && (event == FL_KEYBOARD || event == FL_SHORTCUT)) return openList_->handle(event);
  switch (event) {
    case FL_PUSH:
      if (Fl::visible_focus()) Fl::focus(this);
      DropDown();
      return 1;
    case FL_KEYBOARD:
      if (Key()) return 1;
      break;
    default:
      break;
  }
  return Fl_Choice::handle(event);
}

bool DropDownList::Key() {
  const int key = Fl::event_key();
  const auto now = TypeAhead::Clock::now();
  if (OpensTheList() || (key == ' ' && !typeAhead_.Typing(now))) {
    DropDown();
    return true;
  }
  const int count = menu() != nullptr ? size() - 1 : 0;
  if (const std::optional<ListMove> move = MoveOf(key); move && Fl::event_alt() == 0) {
    Choose(MovedSelection(value(), count, *move, kVisibleRows), false);
    return true;
  }
  if (const std::string_view text = TypedText(); !text.empty()) {
    Choose(FindTypedEntry(Entries(), typeAhead_.Type(text, now), value()), false);
    return true;
  }
  return false;
}

void DropDownList::DropDown() {
  const std::vector<std::string> entries = Entries();
  if (entries.empty() || window() == nullptr) return;
  int taken = -1;
  {
    PopupList popup(*this, entries, typeAhead_);
    const Fl_Window& top = *window();
    int topEdge = top.y_root() + y() + h();
    if (topEdge + popup.h() > Fl::y() + Fl::h()) topEdge = top.y_root() + y() - popup.h();
    popup.position(top.x_root() + x(), topEdge);
    openList_ = &popup;
    popup.Open();
    openList_ = nullptr;
    taken = popup.Taken();
  }
  // The keys go on to the control, as they went to the list.
  if (Fl::visible_focus()) Fl::focus(this);
  redraw();
  if (taken >= 0) Choose(taken, true);
}

void DropDownList::Choose(int entry, bool taken) {
  if (entry < 0) return;
  if (entry == value() && !(taken && (when() & FL_WHEN_NOT_CHANGED) != 0)) return;
  value(entry);
  set_changed();
  do_callback();
}

}  // namespace dialog
