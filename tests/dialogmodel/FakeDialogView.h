#pragma once
// A view of the settings dialog without a window: it holds what the model put into each
// control, lets a test act as the user (pick, type, tick, drag), and records the model's calls
// in order ("view.SetEntries(Category [Please wait...])", "view.Select(Category 0)").
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dialogmodel/DialogView.h"
#include "platform/fake/CallRecorder.h"

namespace dialog_test {

inline const char* NameOf(dialog::DialogList list) {
  static constexpr const char* kNames[] = {"Country", "City", "Units", "Category", "TitleNews"};
  return kNames[static_cast<int>(list)];
}

class FakeDialogView final : public dialog::DialogView {
 public:
  // What the view holds; a test may also change it as the user would.
  std::map<dialog::DialogList, std::vector<std::string>> entries;
  std::map<dialog::DialogList, int> selected;
  std::map<dialog::DialogField, std::string> fields;
  std::map<dialog::DialogCheck, bool> checks;
  // The faders start where a fader is made: at 256.
  std::map<dialog::DialogFader, std::int32_t> faders{{dialog::DialogFader::Brightness, 256},
                                                      {dialog::DialogFader::SoundVolume, 256}};
  std::string feedTitle;
  std::vector<std::string> messages;
  bool open = true;
  int pendingEventRuns = 0;
  // Run at each ProcessPendingEvents: what the user does while a request waits.
  std::function<void()> whilePending;
  platform::CallRecorder calls;

  void SetEntries(dialog::DialogList list, const std::vector<std::string>& texts) override {
    std::ostringstream args;
    args << NameOf(list) << " [";
    for (std::size_t i = 0; i < texts.size() && i < 3; ++i) args << (i > 0 ? "|" : "") << texts[i];
    args << (texts.size() > 3 ? "|...]" : "]");
    calls.Record("view", "SetEntries", args.str());
    entries[list] = texts;
    selected[list] = -1;
  }
  void Select(dialog::DialogList list, int position) override {
    calls.Record("view", "Select", std::string(NameOf(list)) + " " + std::to_string(position));
    selected[list] = position;
  }
  int Selected(dialog::DialogList list) const override {
    const auto found = selected.find(list);
    return found == selected.end() ? -1 : found->second;
  }
  std::string FieldText(dialog::DialogField field) const override {
    const auto found = fields.find(field);
    return found == fields.end() ? std::string() : found->second;
  }
  void SetFieldText(dialog::DialogField field, const std::string& text) override {
    calls.Record("view", "SetFieldText", std::to_string(static_cast<int>(field)) + " " + text);
    fields[field] = text;
  }
  bool Checked(dialog::DialogCheck box) const override {
    const auto found = checks.find(box);
    return found != checks.end() && found->second;
  }
  void SetChecked(dialog::DialogCheck box, bool checked) override { checks[box] = checked; }
  std::int32_t FaderValue(dialog::DialogFader fader) const override { return faders.at(fader); }
  void SetFaderValue(dialog::DialogFader fader, std::int32_t value) override { faders[fader] = value; }
  void SetFeedTitle(const std::string& text) override {
    calls.Record("view", "SetFeedTitle", text);
    feedTitle = text;
  }
  void ShowMessage(const std::string& text) override {
    calls.Record("view", "ShowMessage", text);
    messages.push_back(text);
  }
  void ProcessPendingEvents() override {
    ++pendingEventRuns;
    if (whilePending) whilePending();
  }
  bool IsOpen() const override { return open; }
  void Close() override {
    calls.Record("view", "Close", "");
    open = false;
  }

  // The entry of `list` selected now, or "(none)".
  std::string Shown(dialog::DialogList list) const {
    const int position = Selected(list);
    const auto found = entries.find(list);
    if (position < 0 || found == entries.end() || static_cast<std::size_t>(position) >= found->second.size()) {
      return "(none)";
    }
    return found->second[static_cast<std::size_t>(position)];
  }
  // The position of `text` in `list`, or -1.
  int PositionOf(dialog::DialogList list, const std::string& text) const {
    const auto found = entries.find(list);
    if (found == entries.end()) return -1;
    for (std::size_t i = 0; i < found->second.size(); ++i) {
      if (found->second[i] == text) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace dialog_test
