#pragma once
// The settings dialog "Screensaver Configuration": a header with the product's name and the
// "More screensavers" link, four tabs ("Configuration", "Weather", "RSS News", "Proxy") and the
// skinned Cancel and OK buttons.
//
// Making the dialog loads every setting into its controls and working values (`FormCreate`),
// through the same load as the engine, which completes a key that lacks values with their
// defaults; nothing is shown until Show(), so a hidden dialog may be made just for the load.
// OK writes the values in one write and closes; when that write fails, the report names the
// file and the reason and the dialog stays open with the user's edits. Cancel, the close box
// and Escape close without writing.
//
// Each tab's controls and handlers live in a class of their own (dialog/*Tab.h); what the tabs
// share (the working values and the news directory flag) lives here, where all of them reach it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/DialogFonts.h"
#include "dialog/DialogPictures.h"
#include "dialog/WidgetOwner.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsNotices.h"
#include "settings/SettingsSave.h"
#include "settings/SettingsValues.h"

class Fl_Double_Window;
class Fl_Group;
class Fl_Tabs;
class TVelbutton;

namespace dialog {
class ConfigurationTab;
class ProxyTab;
class RssNewsTab;
class TImage;
class TLabel;
class TLinkLabel;
class WeatherTab;
}  // namespace dialog

class TForm2 {
 public:
  // How an exception that escapes a handler is reported: its message, ending in a full stop.
  using ExceptionReport = std::function<void(const std::string& message)>;

  // Reports go to a message box unless another report is given. What the settings load has to
  // tell goes to `notices`, shared with another loader of the same run, or to notices of the
  // dialog's own.
  explicit TForm2(ExceptionReport report = {}, settings::SettingsNotices* notices = nullptr);
  ~TForm2();
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  // Where the link to the maker's page goes: the user's browser unless another opener is set.
  void SetUrlOpener(platform::UrlOpener& opener) { opener_ = &opener; }

  // Centred on the screen; the labels are fitted to their texts first.
  void Show();
  // Runs until the dialog is closed.
  void RunModal();
  void Close();
  bool Visible() const;

  // The handlers. FormCreate has already run once when the constructor returns.
  void FormCreate();
  void BTOKClick();
  void BTCancelClick();
  void Label5Click();
  // The user brought another tab to the front: run that tab's show handler.
  void PageControl1Change();

  // The settings key's names, set by FormCreate.
  std::string BrandName;
  std::string SSName;

  // Working values, loaded by FormCreate, changed by the Weather and RSS News tabs, saved by OK.
  std::string WeatherCode;
  std::string TDegree;
  std::string RSS_Url;
  // Loaded by FormCreate to fill the Proxy tab; the RSS News tab's own requests use them.
  std::string Proxy;
  std::string Port;
  // Set until the RSS News tab has fetched the news directory for the first time.
  bool RssDirectoryNotFetched = true;

  Fl_Double_Window& Window() { return *window_; }
  dialog::TImage& Image1() { return *image1_; }
  dialog::TImage& Image2() { return *image2_; }
  dialog::TLabel& Label6() { return *label6_; }
  dialog::TLinkLabel& Label5() { return *label5_; }
  Fl_Group& Panel1() { return *panel1_; }
  Fl_Tabs& PageControl1() { return *pageControl1_; }
  TVelbutton& BTCancel() { return *btCancel_; }
  TVelbutton& BTOK() { return *btOK_; }
  dialog::ConfigurationTab& Configuration() { return *configuration_; }
  dialog::WeatherTab& Weather() { return *weather_; }
  dialog::RssNewsTab& RssNews() { return *rssNews_; }
  dialog::ProxyTab& ProxyPage() { return *proxy_; }

  // Runs `handler`, reporting an exception that escapes it; true when none did.
  bool Guarded(const std::function<void()>& handler);

 private:
  // Puts loaded values into the controls and working values.
  void ShowValues(const settings::SettingsValues& values);
  // What the controls and working values hold, as OK saves it, in the order it saves.
  std::vector<settings::NamedSetting> ShownValues() const;

  static void WindowCallback(Fl_Widget* widget, void* form);

  ExceptionReport report_;
  std::unique_ptr<platform::UrlOpener> systemOpener_;
  platform::UrlOpener* opener_;
  settings::SettingsNotices ownNotices_;
  settings::SettingsNotices* notices_;
  // What the load showed, and whether it came from the settings file. Values that did not
  // (the file could not be read) are saved only when the user changes them.
  std::vector<settings::NamedSetting> asLoaded_;
  bool valuesLoaded_ = false;
  dialog::DialogFonts fonts_;
  dialog::DialogPictures pictures_;
  // Declared before the tabs, so that their widgets are gone before the window is.
  dialog::WidgetOwner owner_;
  Fl_Double_Window* window_ = nullptr;
  dialog::TImage* image1_ = nullptr;
  dialog::TImage* image2_ = nullptr;
  dialog::TLabel* label6_ = nullptr;
  dialog::TLinkLabel* label5_ = nullptr;
  Fl_Group* panel1_ = nullptr;
  Fl_Tabs* pageControl1_ = nullptr;
  TVelbutton* btCancel_ = nullptr;
  TVelbutton* btOK_ = nullptr;
  std::unique_ptr<dialog::ConfigurationTab> configuration_;
  std::unique_ptr<dialog::WeatherTab> weather_;
  std::unique_ptr<dialog::RssNewsTab> rssNews_;
  std::unique_ptr<dialog::ProxyTab> proxy_;
};
