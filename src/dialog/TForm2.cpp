/*
 * Builds the settings window: a header, four tab pages made on fixed page origins, each filled by
 * its tab class, and two skinned buttons. Construction ends by running FormCreate under Guarded,
 * which loads the settings into the controls and keeps a snapshot of what is shown. Every user
 * handler goes through Guarded, which turns a std::exception into a message for report_. OK
 * compares what is shown now with the snapshot and saves through the settings module. Cancel, the
 * close box and Escape only hide the window, and RunModal returns once it is hidden.
 */
#include "dialog/TForm2.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_ask.H>

#include <exception>

#include "dialog/ConfigurationTab.h"
#include "dialog/DialogLabels.h"
#include "dialog/DialogStyle.h"
#include "dialog/MakersPage.h"
#include "dialog/ProxyTab.h"
#include "dialog/RssNewsTab.h"
#include "dialog/TImage.h"
#include "dialog/TLabel.h"
#include "dialog/TLinkLabel.h"
#include "dialog/WeatherTab.h"
#include "platform/StandardError.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsKeys.h"
#include "widgets/TVHFADER.h"
#include "widgets/TVelbutton.h"

namespace {

// Used for both the window title and the title of every exception report.
constexpr const char* kCaption = "Screensaver Configuration";

// The tab control fills Panel1; its pages begin below the row of tabs, and the controls on a
// page are placed from the page's client corner, inside its frame.
constexpr int kPanelX = 20;
constexpr int kPanelY = 155;
constexpr int kPanelWidth = 500;
constexpr int kPanelHeight = 373;
constexpr int kTabRowHeight = 24;
constexpr int kPageClientX = kPanelX + 4;
// With these numbers, controls on a page start at (24, 181): the panel's top 155, plus the
// 24-pixel tab row, plus 2 for the page frame.
constexpr int kPageClientY = kPanelY + kTabRowHeight + 2;

// The application's standard report: the message in a box, and on standard error.
void ShowExceptionBox(const std::string& message) {
  // The message goes to the log first, so it is recorded even while the alert box is still
  // waiting.
  platform::LogLine(message, kCaption);
  fl_message_title(kCaption);
  fl_alert("%s", message.c_str());
}

// A page sits under the row of tabs: it starts at y = 179 and is 349 pixels tall. The group's
// constructor opens it, so the tab class's widgets become its children until the caller calls
// end().
Fl_Group& MakePage(dialog::WidgetOwner& owner, const char* title, const dialog::DialogFonts& fonts) {
  Fl_Group& page = owner.Make<Fl_Group>(kPanelX, kPanelY + kTabRowHeight, kPanelWidth,
                                        kPanelHeight - kTabRowHeight, title);
  page.box(FL_THIN_UP_BOX);
  page.color(dialog::PageColor());
  // The colour of the page's tab while another page is in front.
  page.selection_color(dialog::TabColor());
  page.labelfont(fonts.verdana);
  page.labelsize(dialog::kFormFontSize);
  page.labelcolor(dialog::TextColor());
  return page;
}

// The button is given the addresses of the two pictures, so they must live longer than it does.
// The form's pictures_ member is declared before owner_, which makes this hold.
TVelbutton& MakeButton(dialog::WidgetOwner& owner, int x, int y, const platform::DecodedImage& off,
                       const platform::DecodedImage& on) {
  TVelbutton& button = owner.Make<TVelbutton>(x, y);
  button.SetGround_on(&on);
  button.SetGround_off(&off);
  button.color(dialog::FormColor());
  return button;
}

}  // namespace

// An empty report falls back to ShowExceptionBox, and a null notices pointer falls back to the
// form's own notices.
TForm2::TForm2(ExceptionReport report, settings::SettingsNotices* notices)
    : report_(report ? std::move(report) : ExceptionReport(ShowExceptionBox)),
      systemOpener_(platform::CreateSystemUrlOpener()),
      opener_(systemOpener_.get()),
      notices_(notices != nullptr ? notices : &ownNotices_),
      fonts_(dialog::RegisterDialogFonts()),
      pictures_(dialog::LoadDialogPictures()) {
  using namespace dialog;
  // A top-level window: it must not join a group that someone left open.
  Fl_Group::current(nullptr);
  window_ = &owner_.Make<Fl_Double_Window>(kClientWidth, kClientHeight, kCaption);
  window_->color(FormColor());
  window_->labelfont(fonts_.verdana);
  window_->labelsize(kFormFontSize);
  window_->labelcolor(TextColor());
  window_->callback(&TForm2::WindowCallback, this);

  // Placed at -1, -1 and 546 wide, the banner picture runs one pixel past the window's left and
  // top edges.
  image1_ = &owner_.Make<TImage>(-1, -1, 546, 90, pictures_.Image1, false);
  image2_ = &owner_.Make<TImage>(336, 12, 183, 134, pictures_.Image2, true);
  label6_ = &MakeLabel(owner_, 16, 100, 249, 18, "Lagoonia Screensaver", fonts_.verdanaBold, 16,
                       HeaderTextColor());
  label5_ = &owner_.Make<TLinkLabel>(48, 122, 108, 13, "More screensavers");
  label5_->labelfont(fonts_.verdana);
  label5_->labelsize(kSmallFontSize);
  label5_->labelcolor(HeaderTextColor());
  // The link's click runs inside Guarded, so a failure to open the page becomes a report.
  label5_->OnClick = [this] { Guarded([this] { Label5Click(); }); };

  panel1_ = &owner_.Make<Fl_Group>(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
  panel1_->box(FL_NO_BOX);
  // The tab control covers the same rectangle as Panel1 and is its only child.
  pageControl1_ = &owner_.Make<Fl_Tabs>(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
  pageControl1_->box(FL_THIN_UP_BOX);
  pageControl1_->selection_color(PageColor());
  pageControl1_->labelfont(fonts_.verdana);
  pageControl1_->labelsize(kFormFontSize);

  Fl_Group& sheet1 = MakePage(owner_, "Configuration", fonts_);
  configuration_ = std::make_unique<ConfigurationTab>(sheet1, kPageClientX, kPageClientY, fonts_, pictures_);
  // Each page is closed before the next MakePage call; otherwise the next page would be nested
  // inside this one instead of being added to the tab control.
  sheet1.end();
  Fl_Group& sheet2 = MakePage(owner_, "Weather", fonts_);
  weather_ = std::make_unique<WeatherTab>(sheet2, kPageClientX, kPageClientY, fonts_, *this);
  sheet2.end();
  Fl_Group& sheet3 = MakePage(owner_, "RSS News", fonts_);
  rssNews_ = std::make_unique<RssNewsTab>(sheet3, kPageClientX, kPageClientY, fonts_, *this);
  sheet3.end();
  Fl_Group& sheet4 = MakePage(owner_, "Proxy", fonts_);
  proxy_ = std::make_unique<ProxyTab>(sheet4, kPageClientX, kPageClientY, fonts_);
  sheet4.end();
  pageControl1_->end();
  // The Configuration page is in front when the window first appears.
  pageControl1_->value(&sheet1);
  // Fl_Tabs calls this when the user brings another page to the front. PageControl1Change wraps
  // its own work in Guarded.
  pageControl1_->callback([](Fl_Widget*, void* form) { static_cast<TForm2*>(form)->PageControl1Change(); }, this);
  panel1_->end();

  btCancel_ = &MakeButton(owner_, 20, 539, pictures_.BTCanceloff, pictures_.BTCancelon);
  btCancel_->OnClick = [this](TVelbutton&) { Guarded([this] { BTCancelClick(); }); };
  btOK_ = &MakeButton(owner_, 442, 539, pictures_.BTOKoff, pictures_.BTOKon);
  btOK_->OnClick = [this](TVelbutton&) { Guarded([this] { BTOKClick(); }); };
  window_->end();

  // A load that nonetheless stops is reported; the dialog stays usable with the controls that
  // were set.
  Guarded([this] { FormCreate(); });
}

TForm2::~TForm2() {
  // The tabs' widgets go first, then the shell's, the window last.
  configuration_.reset();
  weather_.reset();
  rssNews_.reset();
  proxy_.reset();
}

// A message without a final full stop gets one, so "Timeout" is reported as "Timeout.". An empty
// message is reported as it is. An exception not derived from std::exception is not caught here.
bool TForm2::Guarded(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    std::string message = error.what();
    if (!message.empty() && message.back() != '.') message += '.';
    report_(message);
    return false;
  }
}

void TForm2::Show() {
  // Label widths can only be measured once a display is open, which is why they are fitted here
  // and not in the constructor.
  dialog::FitLabels(*window_);
  // Equal minimum and maximum sizes make the window a fixed size.
  window_->size_range(dialog::kClientWidth, dialog::kClientHeight, dialog::kClientWidth,
                      dialog::kClientHeight);
  // The window is centred on the screen: on a 1920-pixel-wide screen, x = (1920 - kClientWidth) /
  // 2.
  window_->position((Fl::w() - dialog::kClientWidth) / 2, (Fl::h() - dialog::kClientHeight) / 2);
  window_->show();
}

void TForm2::RunModal() {
  while (window_->shown()) Fl::wait();
}

void TForm2::Close() { window_->hide(); }

bool TForm2::Visible() const { return window_->shown(); }

void TForm2::WindowCallback(Fl_Widget* /*widget*/, void* form) {
  // The close box, and Escape: both leave without saving, like Cancel.
  auto& self = *static_cast<TForm2*>(form);
  // The close box and Escape run the same path as the Cancel button.
  self.Guarded([&self] { self.BTCancelClick(); });
}

void TForm2::FormCreate() {
  BrandName = settings::kBrandName;
  SSName = settings::kSSName;
  // Should the load stop, OK saves only what the user changes from what shows now.
  valuesLoaded_ = false;
  asLoaded_ = ShownValues();
  settings::SettingsValues values;
  const settings::LoadOutcome outcome = settings::LoadSettings(BrandName, SSName, values, *notices_);
  ShowValues(values);
  // Taken after ShowValues, the snapshot matches what the user sees on screen, not the raw file
  // values.
  asLoaded_ = ShownValues();
  // Defaults shown for a file that could not be read are not what the file holds.
  valuesLoaded_ = outcome.fileRead;
}

void TForm2::ShowValues(const settings::SettingsValues& values) {
  dialog::ConfigurationTab& page = *configuration_;
  page.FD_BRIGHT->SetValue(values.Brightness);
  page.FD_SOUND->SetValue(values.SoundVolume);
  // The check box shows the opposite of ShowBlack: any value other than 1, such as 0 or 2, shows
  // it checked, and ShownValues then writes it back as 0.
  page.CheckBox1transp->value(values.ShowBlack != 1);
  page.CheckBox2time->value(values.ShowTime != 0);
  page.CheckBox2weather->value(values.ShowWeather != 0);
  page.CheckBox2news->value(values.ShowNews != 0);
  WeatherCode = values.WeatherCode;
  TDegree = values.TDegree;
  RSS_Url = values.RSS_Url;
  page.CheckBox1Proxy->value(values.UseProxy != 0);
  Proxy = values.Proxy;
  Port = values.Port;
  // The proxy fields are set from the form's copies of the loaded strings, using their lengths.
  proxy_->Edit1ProxyServer->value(Proxy.data(), static_cast<int>(Proxy.size()));
  proxy_->Edit2Port->value(Port.data(), static_cast<int>(Port.size()));
}

std::vector<settings::NamedSetting> TForm2::ShownValues() const {
  namespace name = settings::value_name;
  const dialog::ConfigurationTab& page = *configuration_;
  const Fl_Input& server = *proxy_->Edit1ProxyServer;
  const Fl_Input& port = *proxy_->Edit2Port;
  return {
      {name::Brightness, page.FD_BRIGHT->Value()},
      {name::SoundVolume, page.FD_SOUND->Value()},
      {name::ShowTime, page.CheckBox2time->value() ? 1 : 0},
      {name::ShowWeather, page.CheckBox2weather->value() ? 1 : 0},
      {name::ShowNews, page.CheckBox2news->value() ? 1 : 0},
      {name::ShowBlack, page.CheckBox1transp->value() ? 0 : 1},
      {name::WeatherCode, WeatherCode},
      {name::TDegree, TDegree},
      {name::RSS_Url, RSS_Url},
      {name::UseProxy, page.CheckBox1Proxy->value() ? 1 : 0},
      // Both exactly as typed: no trimming, no check that the port is a number.
      {name::Proxy, std::string(server.value(), static_cast<std::size_t>(server.size()))},
      {name::Port, std::string(port.value(), static_cast<std::size_t>(port.size()))},
  };
}

void TForm2::BTOKClick() {
  const std::vector<settings::NamedSetting> shown = ShownValues();
  std::vector<settings::NamedSetting> save;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // An index past the end of the snapshot counts as changed.
    const bool changed = i >= asLoaded_.size() || shown[i] != asLoaded_[i];
    // For example, with the file unread and only Brightness moved, save holds just the Brightness
    // entry. With the file read, all twelve entries are saved.
    if (valuesLoaded_ || changed) save.push_back(shown[i]);
  }
  // One write of them all; when it fails the report says why, and the dialog stays open.
  settings::SaveSettings(BrandName, SSName, save);
  Close();
}

void TForm2::BTCancelClick() { Close(); }

void TForm2::PageControl1Change() {
  // Only the Weather page's show handler runs from here. The RSS News page starts its own through
  // its ShowWatcher.
  if (pageControl1_->value() == &weather_->TabSheet2) Guarded([this] { weather_->TabSheet2Show(); });
}

// Opens the fixed makers' page address through the current URL opener.
void TForm2::Label5Click() { opener_->Open(dialog::kMakersPageAddress); }
