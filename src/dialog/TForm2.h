#pragma once
// The settings dialog "Screensaver Configuration": a header with the product's name and the
// "More screensavers" link, four tabs ("Configuration", "Weather", "RSS News", "Proxy") and the
// skinned Cancel and OK buttons.
//
// The dialog's logic is its model (dialog/DialogModel.h); this form is the model's FLTK view:
// it makes the controls, gives the model what they hold, and runs the model's handlers when
// the user acts. Making the dialog loads every setting (`FormCreate`); nothing is shown until
// Show(), so a hidden dialog may be made just for the load. OK saves and closes, or reports
// why the save failed and stays open with the user's edits. Cancel, the close box and Escape
// close without writing.
//
// Each tab's controls live in a class of their own (dialog/*Tab.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/DialogFonts.h"
#include "dialogmodel/DialogModel.h"
#include "dialogmodel/DialogPictures.h"
#include "dialogmodel/DialogView.h"
#include "dialog/WidgetOwner.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsNotices.h"

class Fl_Check_Button;
class Fl_Choice;
class Fl_Double_Window;
class Fl_Group;
class Fl_Input;
class Fl_Tabs;
class Fl_Widget;
class TVHFADER;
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

class TForm2 final : public dialog::DialogView {
 public:
  // How an exception that escapes a handler is reported: its message, ending in a full stop.
  using ExceptionReport = std::function<void(const std::string& message)>;

  // Reports go to a message box unless another report is given. What the settings load has to
  // tell goes to `notices`, shared with another loader of the same run, or to notices of the
  // dialog's own.
  explicit TForm2(ExceptionReport report = {}, settings::SettingsNotices* notices = nullptr);
  ~TForm2() override;
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  // Where the link to the maker's page goes: the user's browser unless another opener is set.
  void SetUrlOpener(platform::UrlOpener& opener) { model_.SetUrlOpener(opener); }

  // Centred on the screen; the labels are fitted to their texts first.
  void Show();
  // Runs until the dialog is closed.
  void RunModal();
  void Close() override;
  bool Visible() const;

  // The handlers, each running the model's. FormCreate has already run once when the
  // constructor returns.
  void FormCreate();
  void BTOKClick();
  void BTCancelClick();
  void Label5Click();
  // The user brought another tab to the front: run that tab's show handler.
  void PageControl1Change();

  dialog::DialogModel& Model() { return model_; }
  // The working values, loaded by FormCreate, changed by the Weather and RSS News tabs.
  dialog::WorkingValues& Values() { return model_.Values(); }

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

 private:
  // The view of the model.
  void SetEntries(dialog::DialogList list, const std::vector<std::string>& entries) override;
  void Select(dialog::DialogList list, int position) override;
  int Selected(dialog::DialogList list) const override;
  std::string FieldText(dialog::DialogField field) const override;
  void SetFieldText(dialog::DialogField field, const std::string& text) override;
  bool Checked(dialog::DialogCheck box) const override;
  void SetChecked(dialog::DialogCheck box, bool checked) override;
  std::int32_t FaderValue(dialog::DialogFader fader) const override;
  void SetFaderValue(dialog::DialogFader fader, std::int32_t value) override;
  void SetFeedTitle(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void ProcessPendingEvents() override;
  bool IsOpen() const override;

  Fl_Choice& List(dialog::DialogList list) const;
  Fl_Input& Field(dialog::DialogField field) const;
  Fl_Check_Button& CheckBox(dialog::DialogCheck box) const;
  TVHFADER& Fader(dialog::DialogFader fader) const;

  static void WindowCallback(Fl_Widget* widget, void* form);

  ExceptionReport report_;
  // Made before the widgets and gone after them; it reaches them only through the view.
  dialog::DialogModel model_;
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
