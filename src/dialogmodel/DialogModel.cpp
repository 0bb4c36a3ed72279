/*
 * Loads settings into the view and the working values, takes a snapshot of what the load showed,
 * and on OK saves either every value or only those the user changed. ShowValues and ShownValues
 * map between settings and controls. OK compares the snapshots position by position, so FormCreate
 * must run first. Guarded wraps each handler the view runs.
 */
#include "dialogmodel/DialogModel.h"

#include <exception>

#include "dialogmodel/MakersPage.h"
#include "settings/SettingsKeys.h"

namespace dialog {

// Notices fall back to ownNotices_. The link opens through the system opener until SetUrlOpener
// replaces it.
DialogModel::DialogModel(DialogView& view, settings::SettingsNotices* notices)
    : view_(view),
      systemOpener_(platform::CreateSystemUrlOpener()),
      opener_(systemOpener_.get()),
      notices_(notices != nullptr ? notices : &ownNotices_),
      weather_(view, values_),
      rssNews_(view, values_) {}

bool DialogModel::Guarded(const std::function<void()>& handler) {
  try {
    // Only std::exception is caught; anything else passes on to the caller.
    handler();
    return true;
  } catch (const std::exception& error) {
    std::string message = error.what();
    // "timed out" becomes "timed out."; an empty message is shown as it is.
    if (!message.empty() && message.back() != '.') message += '.';
    view_.ShowMessage(message);
    return false;
  }
}

void DialogModel::FormCreate() {
  // Set before the load, which finds the settings by these two names.
  values_.BrandName = settings::kBrandName;
  values_.SSName = settings::kSSName;
  // Should the load stop, OK saves only what the user changes from what shows now.
  valuesLoaded_ = false;
  asLoaded_ = ShownValues();
  settings::SettingsValues values;
  const settings::LoadOutcome outcome = settings::LoadSettings(values_.BrandName, values_.SSName, values, *notices_);
  ShowValues(values);
  // Taken after ShowValues, so OK counts as changed only what differs from the loaded values.
  asLoaded_ = ShownValues();
  // Defaults shown for a file that could not be read are not what the file holds.
  valuesLoaded_ = outcome.fileRead;
}

void DialogModel::ShowValues(const settings::SettingsValues& values) {
  view_.SetFaderValue(DialogFader::Brightness, values.Brightness);
  view_.SetFaderValue(DialogFader::SoundVolume, values.SoundVolume);
  // The box shows the inverse of ShowBlack: 0 shows checked, and ShownValues saves it back as 1 -
  // 1 = 0. Any value other than 1 also shows checked and saves as 0.
  view_.SetChecked(DialogCheck::Transparency, values.ShowBlack != 1);
  view_.SetChecked(DialogCheck::ShowTime, values.ShowTime != 0);
  view_.SetChecked(DialogCheck::ShowWeather, values.ShowWeather != 0);
  view_.SetChecked(DialogCheck::ShowNews, values.ShowNews != 0);
  values_.WeatherCode = values.WeatherCode;
  values_.TDegree = values.TDegree;
  values_.RSS_Url = values.RSS_Url;
  view_.SetChecked(DialogCheck::UseProxy, values.UseProxy != 0);
  values_.Proxy = values.Proxy;
  values_.Port = values.Port;
  view_.SetFieldText(DialogField::ProxyServer, values_.Proxy);
  view_.SetFieldText(DialogField::ProxyPort, values_.Port);
}

std::vector<settings::NamedSetting> DialogModel::ShownValues() const {
  namespace name = settings::value_name;
  const auto flag = [this](DialogCheck box) { return view_.Checked(box) ? 1 : 0; };
  return {
      {name::Brightness, view_.FaderValue(DialogFader::Brightness)},
      {name::SoundVolume, view_.FaderValue(DialogFader::SoundVolume)},
      {name::ShowTime, flag(DialogCheck::ShowTime)},
      {name::ShowWeather, flag(DialogCheck::ShowWeather)},
      {name::ShowNews, flag(DialogCheck::ShowNews)},
      {name::ShowBlack, 1 - flag(DialogCheck::Transparency)},
      {name::WeatherCode, values_.WeatherCode},
      {name::TDegree, values_.TDegree},
      {name::RSS_Url, values_.RSS_Url},
      {name::UseProxy, flag(DialogCheck::UseProxy)},
      // Both exactly as typed: no trimming, no check that the port is a number.
      {name::Proxy, view_.FieldText(DialogField::ProxyServer)},
      {name::Port, view_.FieldText(DialogField::ProxyPort)},
  };
}

void DialogModel::BTOKClick() {
  const std::vector<settings::NamedSetting> shown = ShownValues();
  std::vector<settings::NamedSetting> save;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Values are compared by position, so ShownValues' order must stay fixed. Without a snapshot,
    // for example when FormCreate never ran, every value counts as changed.
    const bool changed = i >= asLoaded_.size() || shown[i] != asLoaded_[i];
    // After the settings file was read, every value is written; otherwise only the changed ones
    // are.
    if (valuesLoaded_ || changed) save.push_back(shown[i]);
  }
  // One write of them all; when it fails the report says why, and the dialog stays open.
  settings::SaveSettings(values_.BrandName, values_.SSName, save);
  view_.Close();
}

void DialogModel::BTCancelClick() { view_.Close(); }

// Goes to whichever opener was set last, the system one by default.
void DialogModel::Label5Click() { opener_->Open(kMakersPageAddress); }

}  // namespace dialog
