#include "dialog/TForm2.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_ask.H>

#include "dialog/ConfigurationTab.h"
#include "dialog/DialogLabels.h"
#include "dialog/DialogStyle.h"
#include "dialog/ProxyTab.h"
#include "dialog/RssNewsTab.h"
#include "dialog/TImage.h"
#include "dialog/TLabel.h"
#include "dialog/TLinkLabel.h"
#include "dialog/WeatherTab.h"
#include "platform/StandardError.h"
#include "widgets/TVHFADER.h"
#include "widgets/TVelbutton.h"

namespace {

constexpr const char* kCaption = "Screensaver Configuration";

// The tab control fills Panel1; its pages begin below the row of tabs, and the controls on a
// page are placed from the page's client corner, inside its frame.
constexpr int kPanelX = 20;
constexpr int kPanelY = 155;
constexpr int kPanelWidth = 500;
constexpr int kPanelHeight = 373;
constexpr int kTabRowHeight = 24;
constexpr int kPageClientX = kPanelX + 4;
constexpr int kPageClientY = kPanelY + kTabRowHeight + 2;

// The application's standard report: the message in a box, and on standard error.
void ShowExceptionBox(const std::string& message) {
  platform::LogLine(message, kCaption);
  fl_message_title(kCaption);
  fl_alert("%s", message.c_str());
}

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

TVelbutton& MakeButton(dialog::WidgetOwner& owner, int x, int y, const platform::DecodedImage& off,
                       const platform::DecodedImage& on) {
  TVelbutton& button = owner.Make<TVelbutton>(x, y);
  button.SetGround_on(&on);
  button.SetGround_off(&off);
  button.color(dialog::FormColor());
  return button;
}

}  // namespace

TForm2::TForm2(ExceptionReport report, settings::SettingsNotices* notices)
    : report_(report ? std::move(report) : ExceptionReport(ShowExceptionBox)),
      model_(*this, notices),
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

  image1_ = &owner_.Make<TImage>(-1, -1, 546, 90, pictures_.Image1, false);
  image2_ = &owner_.Make<TImage>(336, 12, 183, 134, pictures_.Image2, true);
  label6_ = &MakeLabel(owner_, 16, 100, 249, 18, "Lagoonia Screensaver", fonts_.verdanaBold, 16,
                       HeaderTextColor());
  label5_ = &owner_.Make<TLinkLabel>(48, 122, 108, 13, "More screensavers");
  label5_->labelfont(fonts_.verdana);
  label5_->labelsize(kSmallFontSize);
  label5_->labelcolor(HeaderTextColor());
  label5_->OnClick = [this] { model_.Guarded([this] { Label5Click(); }); };

  panel1_ = &owner_.Make<Fl_Group>(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
  panel1_->box(FL_NO_BOX);
  pageControl1_ = &owner_.Make<Fl_Tabs>(kPanelX, kPanelY, kPanelWidth, kPanelHeight);
  pageControl1_->box(FL_THIN_UP_BOX);
  pageControl1_->selection_color(PageColor());
  pageControl1_->labelfont(fonts_.verdana);
  pageControl1_->labelsize(kFormFontSize);

  Fl_Group& sheet1 = MakePage(owner_, "Configuration", fonts_);
  configuration_ = std::make_unique<ConfigurationTab>(sheet1, kPageClientX, kPageClientY, fonts_, pictures_);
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
  pageControl1_->value(&sheet1);
  pageControl1_->callback([](Fl_Widget*, void* form) { static_cast<TForm2*>(form)->PageControl1Change(); }, this);
  panel1_->end();

  btCancel_ = &MakeButton(owner_, 20, 539, pictures_.BTCanceloff, pictures_.BTCancelon);
  btCancel_->OnClick = [this](TVelbutton&) { model_.Guarded([this] { BTCancelClick(); }); };
  btOK_ = &MakeButton(owner_, 442, 539, pictures_.BTOKoff, pictures_.BTOKon);
  btOK_->OnClick = [this](TVelbutton&) { model_.Guarded([this] { BTOKClick(); }); };
  window_->end();

  // A load that nonetheless stops is reported; the dialog stays usable with the controls that
  // were set.
  model_.Guarded([this] { FormCreate(); });
}

TForm2::~TForm2() {
  // The tabs' widgets go first, then the shell's, the window last.
  configuration_.reset();
  weather_.reset();
  rssNews_.reset();
  proxy_.reset();
}

void TForm2::Show() {
  dialog::FitLabels(*window_);
  window_->size_range(dialog::kClientWidth, dialog::kClientHeight, dialog::kClientWidth,
                      dialog::kClientHeight);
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
  self.model_.Guarded([&self] { self.BTCancelClick(); });
}

void TForm2::FormCreate() { model_.FormCreate(); }
void TForm2::BTOKClick() { model_.BTOKClick(); }
void TForm2::BTCancelClick() { model_.BTCancelClick(); }
void TForm2::Label5Click() { model_.Label5Click(); }

void TForm2::PageControl1Change() {
  if (pageControl1_->value() == &weather_->TabSheet2) model_.Guarded([this] { weather_->TabSheet2Show(); });
}

Fl_Choice& TForm2::List(dialog::DialogList list) const {
  switch (list) {
    case dialog::DialogList::Country: return *weather_->ComboBox1Country;
    case dialog::DialogList::City: return *weather_->ComboBox1City;
    case dialog::DialogList::Units: return *weather_->ComboBox1Units;
    case dialog::DialogList::Category: return *rssNews_->ComboBox1Category;
    case dialog::DialogList::TitleNews: break;
  }
  return *rssNews_->ComboBox2TitleNews;
}

Fl_Input& TForm2::Field(dialog::DialogField field) const {
  switch (field) {
    case dialog::DialogField::UrlNews: return *rssNews_->UrlNews;
    case dialog::DialogField::ProxyServer: return *proxy_->Edit1ProxyServer;
    case dialog::DialogField::ProxyPort: break;
  }
  return *proxy_->Edit2Port;
}

Fl_Check_Button& TForm2::CheckBox(dialog::DialogCheck box) const {
  switch (box) {
    case dialog::DialogCheck::Transparency: return *configuration_->CheckBox1transp;
    case dialog::DialogCheck::ShowTime: return *configuration_->CheckBox2time;
    case dialog::DialogCheck::ShowWeather: return *configuration_->CheckBox2weather;
    case dialog::DialogCheck::ShowNews: return *configuration_->CheckBox2news;
    case dialog::DialogCheck::UseProxy: break;
  }
  return *configuration_->CheckBox1Proxy;
}

TVHFADER& TForm2::Fader(dialog::DialogFader fader) const {
  return fader == dialog::DialogFader::Brightness ? *configuration_->FD_BRIGHT : *configuration_->FD_SOUND;
}

void TForm2::SetEntries(dialog::DialogList list, const std::vector<std::string>& entries) {
  switch (list) {
    case dialog::DialogList::Country:
    case dialog::DialogList::City:
    case dialog::DialogList::Units: weather_->SetEntries(list, entries); break;
    case dialog::DialogList::Category:
    case dialog::DialogList::TitleNews: rssNews_->SetEntries(list, entries); break;
  }
}

void TForm2::Select(dialog::DialogList list, int position) { List(list).value(position); }

int TForm2::Selected(dialog::DialogList list) const { return List(list).value(); }

std::string TForm2::FieldText(dialog::DialogField field) const {
  const Fl_Input& input = Field(field);
  return std::string(input.value(), static_cast<std::size_t>(input.size()));
}

void TForm2::SetFieldText(dialog::DialogField field, const std::string& text) {
  if (field == dialog::DialogField::UrlNews) {
    rssNews_->SetUrlNewsText(text);
  } else {
    Field(field).value(text.data(), static_cast<int>(text.size()));
  }
}

bool TForm2::Checked(dialog::DialogCheck box) const { return CheckBox(box).value() != 0; }

void TForm2::SetChecked(dialog::DialogCheck box, bool checked) { CheckBox(box).value(checked); }

std::int32_t TForm2::FaderValue(dialog::DialogFader fader) const { return Fader(fader).Value(); }

void TForm2::SetFaderValue(dialog::DialogFader fader, std::int32_t value) { Fader(fader).SetValue(value); }

void TForm2::SetFeedTitle(const std::string& text) { rssNews_->StaticText3->SetCaption(text); }

void TForm2::ShowMessage(const std::string& text) { report_(text); }

void TForm2::ProcessPendingEvents() { Fl::check(); }

bool TForm2::IsOpen() const { return Visible(); }
