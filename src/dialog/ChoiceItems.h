#pragma once
// The entries of a drop-down list (Fl_Choice), built as one menu array in a single pass.
// Fl_Menu_::add would read '/', '\\' and '_' as menu syntax and look for an equal entry on
// every call (slow for thousands); here every text shows literally, '&' included, and the
// texts need not end in a zero byte.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>

namespace dialog {

class ChoiceItems {
 public:
  explicit ChoiceItems(Fl_Choice& choice) : choice_(choice) {}
  ~ChoiceItems() { choice_.menu(nullptr); }
  ChoiceItems(const ChoiceItems&) = delete;
  ChoiceItems& operator=(const ChoiceItems&) = delete;

  // Empties the list; nothing is selected.
  void Clear();
  // Appends entries; the list shows them after Publish().
  void Add(std::string_view text);
  // Hands the entries to the list, with no entry selected.
  void Publish();

  std::size_t Count() const { return starts_.size(); }
  Fl_Choice& List() { return choice_; }

  // The text as the toolkit gets it: '&' doubled, since a single one marks a shortcut letter.
  static std::string Escaped(std::string_view text);

 private:
  Fl_Choice& choice_;
  std::string texts_;  // the escaped texts, each followed by a zero byte
  std::vector<std::size_t> starts_;
  std::vector<Fl_Menu_Item> items_;
};

}  // namespace dialog
