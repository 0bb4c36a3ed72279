#pragma once
// The settings dialog's logic, with no toolkit in it: the load into the view's controls and
// the working values (FormCreate), the save (BTOKClick), Cancel, the "More screensavers" link,
// and the Weather and RSS News tabs' handlers. It works on the window through DialogView, so
// every view of the dialog shares it.
//
// The load goes through the same routine as the engine's, which completes a key that lacks
// values with their defaults. OK writes the values in one write and closes; when that write
// fails it throws (the report names the file and the reason) and the dialog stays open with
// the user's edits. Values that did not come from the settings file (it could not be read)
// are saved only when the user changed them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogmodel/DialogView.h"
#include "dialogmodel/RssNewsTabModel.h"
#include "dialogmodel/WeatherTabModel.h"
#include "dialogmodel/WorkingValues.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsNotices.h"
#include "settings/SettingsSave.h"
#include "settings/SettingsValues.h"

namespace dialog {

class DialogModel {
 public:
  // What the settings load has to tell goes to `notices`, shared with another loader of the
  // same run, or to notices of the model's own. Nothing is loaded before FormCreate.
  explicit DialogModel(DialogView& view, settings::SettingsNotices* notices = nullptr);
  DialogModel(const DialogModel&) = delete;
  DialogModel& operator=(const DialogModel&) = delete;

  // Where the link to the maker's page goes: the user's browser unless another opener is set.
  void SetUrlOpener(platform::UrlOpener& opener) { opener_ = &opener; }

  // The handlers.
  void FormCreate();
  void BTOKClick();
  void BTCancelClick();
  void Label5Click();
  WeatherTabModel& Weather() { return weather_; }
  RssNewsTabModel& RssNews() { return rssNews_; }

  // Runs `handler`, showing the message of an exception that escapes it (ending in a full
  // stop) in a box; true when none did.
  bool Guarded(const std::function<void()>& handler);

  WorkingValues& Values() { return values_; }
  const WorkingValues& Values() const { return values_; }

 private:
  // Puts loaded values into the controls and working values.
  void ShowValues(const settings::SettingsValues& values);
  // What the controls and working values hold, as OK saves it, in the order it saves.
  std::vector<settings::NamedSetting> ShownValues() const;

  DialogView& view_;
  std::unique_ptr<platform::UrlOpener> systemOpener_;
  platform::UrlOpener* opener_;
  settings::SettingsNotices ownNotices_;
  settings::SettingsNotices* notices_;
  WorkingValues values_;
  // What the load showed, and whether it came from the settings file.
  std::vector<settings::NamedSetting> asLoaded_;
  bool valuesLoaded_ = false;
  WeatherTabModel weather_;
  RssNewsTabModel rssNews_;
};

}  // namespace dialog
