#pragma once
// Owns the FLTK widgets of one part of the dialog. FLTK adds each new widget to the group
// that is open at the time; the owner deletes them in the reverse order of their making, so
// every child is gone (and has left its group) before the group that held it.
#include <memory>
#include <utility>
#include <vector>

#include <FL/Fl_Widget.H>

namespace dialog {

class WidgetOwner {
 public:
  WidgetOwner() = default;
  ~WidgetOwner() {
    while (!widgets_.empty()) widgets_.pop_back();
  }
  WidgetOwner(const WidgetOwner&) = delete;
  WidgetOwner& operator=(const WidgetOwner&) = delete;

  template <typename Widget, typename... Arguments>
  Widget& Make(Arguments&&... arguments) {
    auto widget = std::make_unique<Widget>(std::forward<Arguments>(arguments)...);
    Widget& made = *widget;
    widgets_.push_back(std::move(widget));
    return made;
  }

 private:
  std::vector<std::unique_ptr<Fl_Widget>> widgets_;
};

}  // namespace dialog
