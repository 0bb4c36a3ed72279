#include "dialog/DropDownList.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

namespace dialog {
namespace {

// The entry's text as the menu item holds it, with the doubled '&' made single again.
std::string PlainText(const char* label) {
  std::string text;
  for (const char* c = label; *c != '\0'; ++c) {
    text += *c;
    if (*c == '&' && c[1] == '&') ++c;
  }
  return text;
}

// The open list: a borderless window holding a browser; records the entry taken.
class PopupList : public Fl_Menu_Window {
 public:
  PopupList(int x, int y, int w, int h, const Fl_Choice& owner)
      : Fl_Menu_Window(x, y, w, h), list_(0, 0, w, h) {
    end();
    set_modal();
    clear_border();
    list_.box(FL_BORDER_BOX);
    list_.color(owner.color());
    list_.textfont(owner.textfont());
    list_.textsize(owner.textsize());
    list_.format_char(0);  // texts show as they are, '@' included
    list_.has_scrollbar(Fl_Browser_::VERTICAL);
    list_.when(FL_WHEN_RELEASE_ALWAYS);
    list_.callback([](Fl_Widget*, void* popup) { static_cast<PopupList*>(popup)->Released(); }, this);
    callback([](Fl_Widget* window, void*) { window->hide(); });
    const Fl_Menu_Item* items = owner.menu();
    for (int i = 0; items != nullptr && items[i].label() != nullptr; ++i) list_.add(PlainText(items[i].label()).c_str());
    if (owner.value() >= 0) {
      list_.value(owner.value() + 1);
      list_.middleline(owner.value() + 1);
    }
  }

  int handle(int event) override {
    // A click outside the list closes it.
    if (event == FL_PUSH && (Fl::event_x_root() < x() || Fl::event_x_root() >= x() + w() ||
                             Fl::event_y_root() < y() || Fl::event_y_root() >= y() + h())) {
      hide();
      return 1;
    }
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      if (Fl::event_key() == FL_Escape) {
        hide();
        return 1;
      }
      if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
        TakeSelected();
        return 1;
      }
      // The keys move in the list wherever the toolkit sent them.
      if (event == FL_KEYBOARD) return list_.handle(FL_KEYBOARD);
    }
    return Fl_Menu_Window::handle(event);
  }

  void Open() {
    show();
    Fl::focus(&list_);
    Fl::grab(this);
    while (shown()) Fl::wait();
    Fl::grab(nullptr);
  }

  // The entry taken (from 0), or -1.
  int Taken() const { return taken_; }

 private:
  // The browser's callback: it also runs when the arrow keys move the selection, which only
  // moves it; a mouse release on an entry takes it.
  void Released() {
    if (Fl::event() != FL_RELEASE) return;
    if (list_.scrollbar.visible() && Fl::event_inside(&list_.scrollbar)) return;
    TakeSelected();
  }

  void TakeSelected() {
    if (list_.value() > 0) taken_ = list_.value() - 1;
    hide();
  }

  Fl_Hold_Browser list_;
  int taken_ = -1;
};

}  // namespace

DropDownList::DropDownList(int x, int y, int w, int h) : Fl_Choice(x, y, w, h) {}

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
      if (Fl::event_key() == ' ' || Fl::event_key() == FL_Down) {
        DropDown();
        return 1;
      }
      break;
    default:
      break;
  }
  return Fl_Choice::handle(event);
}

void DropDownList::DropDown() {
  const int count = menu() != nullptr ? size() - 1 : 0;
  if (count <= 0 || window() == nullptr) return;
  fl_font(textfont(), textsize());
  const int rowHeight = fl_height() + 2;
  const int height = std::min(count, kVisibleRows) * rowHeight + 4;
  const Fl_Window& top = *window();
  const int left = top.x_root() + x();
  int topEdge = top.y_root() + y() + h();
  if (topEdge + height > Fl::y() + Fl::h()) topEdge = top.y_root() + y() - height;
  int taken = -1;
  {
    PopupList popup(left, topEdge, w(), height, *this);
    openList_ = &popup;
    popup.Open();
    openList_ = nullptr;
    taken = popup.Taken();
  }
  redraw();
  if (taken < 0 || taken == value()) return;
  value(taken);
  set_changed();
  do_callback();
}

}  // namespace dialog
