#include "dialog/ChoiceItems.h"

namespace dialog {

void ChoiceItems::Clear() {
  // The list lets go of the array before it is freed.
  choice_.menu(nullptr);
  choice_.redraw();
  texts_.clear();
  starts_.clear();
  items_.clear();
}

void ChoiceItems::Add(std::string_view text) {
  starts_.push_back(texts_.size());
  texts_ += Escaped(text);
  texts_ += '\0';
}

void ChoiceItems::Publish() {
  // The texts are complete, so pointers into them stay valid until the next Clear().
  items_.assign(starts_.size() + 1, Fl_Menu_Item{});
  for (std::size_t i = 0; i < starts_.size(); ++i) items_[i].text = texts_.data() + starts_[i];
  choice_.menu(items_.data());
  choice_.value(static_cast<const Fl_Menu_Item*>(nullptr));
  choice_.redraw();
}

std::string ChoiceItems::Escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '\0') break;
    escaped += c;
    if (c == '&') escaped += '&';
  }
  return escaped;
}

}  // namespace dialog
