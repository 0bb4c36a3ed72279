/*
 * Builds and runs the settings dialog: a painted header, a tab control with four pages of
 * controls, two faders and the Cancel and OK buttons. model_ is given the dialog itself and reads
 * and writes the controls only through the accessors at the end (SetEntries, Select, FieldText,
 * SetChecked, SetFaderValue and the rest). Notifications reach OnMessage directly or through the
 * pages, which forward WM_COMMAND and WM_NOTIFY. List picks and the RSS News tab's showing are
 * posted back, so their handlers run from the message loop, and every model handler runs inside
 * model_.Guarded. The expected order is construct, Show, then RunModal until Close clears open_;
 * the destructor re-enables the owner if needed and destroys the window.
 */
#include "platform/win32/dialog/SettingsDialogWindow.h"

#include <commctrl.h>

#include "dialogmodel/DialogTexts.h"
#include "dialogmodel/RssNewsTabModel.h"
#include "dialogmodel/WeatherTabModel.h"
#include "platform/StandardError.h"
#include "platform/win32/WideText.h"

namespace dialog::win32 {
namespace {

constexpr const wchar_t* kCaption = L"Screensaver Configuration";
constexpr int kClientWidth = 539;
// The client area's size; the constructor derives the frame's size from it.
constexpr int kClientHeight = 576;

constexpr std::uint32_t kFormColor = 0x6B7085;        // RGB(107, 112, 133)
constexpr std::uint32_t kTextColor = 0x595D72;        // RGB(89, 93, 114), the form's font colour
constexpr std::uint32_t kHeaderTextColor = 0xC8CAD2;  // RGB(200, 202, 210)
constexpr std::uint32_t kPageColor = 0xECEDF1;        // the tab pages
constexpr std::uint32_t kBlack = 0x000000;

// The tab control fills Panel1; the header above it is painted from the two pictures.
constexpr RECT kPanel1{20, 155, 20 + 500, 155 + 373};

// Posted to the dialog, so that the handlers run from the message loop and not inside a
// control's own notification.
constexpr UINT kRssNewsShownMessage = WM_APP + 20;
constexpr UINT kListPickedMessage = WM_APP + 21;

// The position of each title is both its tab's item index and its page's index in pages_, and
// kWeatherPage and kRssNewsPage must match it.
constexpr std::array<const char*, 4> kTabTitles{"Configuration", "Weather", "RSS News", "Proxy"};
constexpr int kWeatherPage = 1;
constexpr int kRssNewsPage = 2;

// Maps a list's control identifier back to its DialogList. OnCommand passes only the five list
// identifiers, and every other value falls to TitleNews.
DialogList ListOfId(int id) {
  switch (id) {
    case kCountryId:
      return DialogList::Country;
    case kCityId:
      return DialogList::City;
    case kUnitsId:
      return DialogList::Units;
    case kCategoryId:
      return DialogList::Category;
    default:
      return DialogList::TitleNews;
  }
}

// The tab control's own background, beside and above its tabs, in the form's colour rather than
// the system's button face.
LRESULT CALLBACK TabsProcedure(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                               DWORD_PTR brush) {
  // brush is the reference data given to SetWindowSubclass in MakeTabs, the header's background
  // brush. Returning 1 reports the background erased.
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(tabs, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, reinterpret_cast<HBRUSH>(brush));
    return 1;
  }
  // Every other message keeps the tab control's own handling.
  return DefSubclassProc(tabs, message, wParam, lParam);
}

// The Weather tab's three lists. ListPicked skips their handler when the selection did not change.
bool IsWeatherList(DialogList list) {
  return list == DialogList::Country || list == DialogList::City || list == DialogList::Units;
}

}  // namespace

// An owner that names no window becomes nullptr, so Show, Close and the destructor never touch a
// stale handle. FormCreate, which fills the controls, runs only after every control exists.
SettingsDialogWindow::SettingsDialogWindow(HWND owner)
    : owner_(owner != nullptr && IsWindow(owner) ? owner : nullptr),
      model_(*this),
      pictures_(LoadDialogPictures()),
      header_(kFormColor) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  // Grows the client rectangle by the caption and frame, so that the client area comes out at
  // exactly kClientWidth by kClientHeight.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred on the primary screen. For example, a 1920-wide screen and a 545-wide frame give x =
  // (1920 - 545) / 2 = 687.
  CreateWindowOfClass(L"LagooniaSettingsDialog", style, exStyle, kCaption, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner_, 0);
  // header_ gets its parent before MakeHeader creates the header's controls in it.
  header_.SetParent(Window());
  MakeHeader();
  MakeTabs();
  // Both buttons sit below the tab control, each drawn from an off and an on picture. Their clicks
  // run the model's handlers inside Guarded.
  cancel_ = std::make_unique<BitmapButtonControl>(Window(), 20, 539, kCancelId, pictures_.BTCanceloff,
                                                  pictures_.BTCancelon, kFormColor);
  cancel_->OnClick = [this] { model_.Guarded([this] { model_.BTCancelClick(); }); };
  ok_ =
      std::make_unique<BitmapButtonControl>(Window(), 442, 539, kOkId, pictures_.BTOKoff, pictures_.BTOKon, kFormColor);
  ok_->OnClick = [this] { model_.Guarded([this] { model_.BTOKClick(); }); };

  // A load that nonetheless stops is reported; the dialog stays usable with the controls that
  // were set.
  model_.Guarded([this] { model_.FormCreate(); });
}

// Gives input back to the owner if Close did not already do so. Window() is null when the dialog's
// window was destroyed first, with its parent.
SettingsDialogWindow::~SettingsDialogWindow() {
  if (ownerDisabled_) EnableWindow(owner_, TRUE);
  // The controls' windows go with the dialog's; their objects after it.
  if (Window() != nullptr) DestroyWindow(Window());
}

void SettingsDialogWindow::MakeHeader() {
  header_.Label(16, 100, 249, 18, "Lagoonia Screensaver", fonts_.verdanaTitle.get(), kHeaderTextColor);
  // link_ is kept so that WM_SETCURSOR can show the hand over it. Its clicks arrive as STN_CLICKED
  // with kLinkId.
  link_ = header_.Link(48, 122, 108, 13, "More screensavers", fonts_.verdanaLink.get(), kHeaderTextColor, kLinkId);
}

void SettingsDialogWindow::MakeTabs() {
  // The tab control is a direct child of the dialog over kPanel1, and its control identifier
  // travels as the HMENU argument.
  tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, kPanel1.left,
                          kPanel1.top, kPanel1.right - kPanel1.left, kPanel1.bottom - kPanel1.top, Window(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabsId)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.verdana.get()), FALSE);
  // Subclassed so that its background is painted with the header's brush by TabsProcedure.
  SetWindowSubclass(tabs_, TabsProcedure, 0, reinterpret_cast<DWORD_PTR>(header_.BackgroundBrush()));
  for (std::size_t i = 0; i < kTabTitles.size(); ++i) {
    // title holds the wide text until the insert returns; the tab control keeps its own copy.
    std::wstring title = platform::win32::Widen(kTabTitles[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    SendMessageW(tabs_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  // The pages cover the tab control's display area.
  RECT area = kPanel1;
  // FALSE turns the window rectangle into the display area inside it. Both are in the dialog's
  // client coordinates, as kPanel1 is.
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  for (std::size_t i = 0; i < kTabTitles.size(); ++i) {
    // One page for each title, all created hidden. Each page raises itself to HWND_TOP, so it sits
    // above the tab control.
    pages_.push_back(std::make_unique<DialogPage>(Window(), area, kPageColor));
  }
  // The pages are filled by index, in kTabTitles' order.
  MakeConfigurationPage(*pages_[0]);
  MakeWeatherPage(*pages_[1]);
  MakeRssNewsPage(*pages_[2]);
  MakeProxyPage(*pages_[3]);
  // Only the first page shows, matching the tab control's first tab.
  ShowWindow(pages_[0]->Window(), SW_SHOW);
}

void SettingsDialogWindow::MakeConfigurationPage(DialogPage& page) {
  ChildControls& c = page.Controls();
  c.Label(82, 16, 115, 16, "Video Brightness:", fonts_.verdana.get(), kTextColor);
  // The dialog owns the fader objects; their windows are children of the page.
  brightness_ =
      std::make_unique<FaderControl>(page.Window(), 200, 13, kBrightnessId, pictures_.FaderGround, pictures_.FaderKnob);
  c.Label(377, 36, 23, 13, "Max", fonts_.verdanaSmall.get(), kBlack);
  c.Label(98, 66, 99, 16, "Sound Volume:", fonts_.verdana.get(), kTextColor);
  soundVolume_ = std::make_unique<FaderControl>(page.Window(), 201, 61, kSoundVolumeId, pictures_.FaderGround,
                                                pictures_.FaderKnob);
  c.Label(377, 84, 23, 13, "Max", fonts_.verdanaSmall.get(), kBlack);

  // The group box's controls are the page's, placed inside its frame.
  constexpr int gx = 87;
  constexpr int gy = 103;
  c.GroupBox(gx, gy, 323, 223, " Gadgets ", fonts_.verdana.get(), kTextColor);
  const HFONT font = fonts_.verdana.get();
  // boxes_ is indexed by DialogCheck, which Checked and SetChecked use to find the handles again.
  boxes_[static_cast<std::size_t>(DialogCheck::Transparency)] =
      c.CheckBox(gx + 15, gy + 18, 297, 17, "Transparency of background", font, kBlack, kTransparencyId);
  boxes_[static_cast<std::size_t>(DialogCheck::ShowTime)] =
      c.CheckBox(gx + 86, gy + 49, 97, 17, "Show Time", font, kBlack, kShowTimeId);
  boxes_[static_cast<std::size_t>(DialogCheck::ShowWeather)] =
      c.CheckBox(gx + 86, gy + 76, 226, 17, "Show Weather Information", font, kBlack, kShowWeatherId);
  boxes_[static_cast<std::size_t>(DialogCheck::ShowNews)] =
      c.CheckBox(gx + 86, gy + 103, 168, 17, "Show News Channel", font, kBlack, kShowNewsId);
  boxes_[static_cast<std::size_t>(DialogCheck::UseProxy)] =
      c.CheckBox(gx + 86, gy + 129, 179, 17, "Use HTTP Proxy", font, kBlack, kUseProxyId);
  // The notes sit below the check boxes, still inside the group box's frame.
  c.StaticText(gx + 7, gy + 169, 306, 44, kNotesText, fonts_.msSansSerif.get(), kTextColor);
}

void SettingsDialogWindow::MakeWeatherPage(DialogPage& page) {
  ChildControls& c = page.Controls();
  const HFONT font = fonts_.verdana.get();
  c.Label(143, 34, 199, 16, "Setup weather information:", fonts_.verdanaBold.get(), kTextColor);
  c.Label(71, 66, 118, 16, "Select a Country:", font, kTextColor);
  // lists_ is indexed by DialogList, and the list accessors and ListOfId's results use it.
  lists_[static_cast<std::size_t>(DialogList::Country)] =
      c.DropDownList(71, 85, 345, 19, fonts_.msSansSerif.get(), 13, kCountryId);
  c.Label(71, 121, 92, 16, "Select a City:", font, kTextColor);
  lists_[static_cast<std::size_t>(DialogList::City)] = c.DropDownList(71, 140, 345, 19, font, 0, kCityId);
  c.Label(71, 177, 39, 16, "Units:", font, kTextColor);
  lists_[static_cast<std::size_t>(DialogList::Units)] = c.DropDownList(71, 196, 345, 19, font, 0, kUnitsId);
  c.StaticText(73, 245, 347, 51, kWeatherNoteText, fonts_.msSansSerif.get(), kTextColor);
  // The Units list gets its two fixed entries here, before FormCreate can select one.
  SetEntries(DialogList::Units, {WeatherTabModel::kFahrenheit, WeatherTabModel::kCelsius});
}

void SettingsDialogWindow::MakeRssNewsPage(DialogPage& page) {
  ChildControls& c = page.Controls();
  const HFONT font = fonts_.verdana.get();
  c.Label(158, 30, 181, 16, "Setup RSS news channel:", fonts_.verdanaBold.get(), kTextColor);
  c.Label(71, 57, 147, 16, "Current Title of News:", font, kTextColor);
  feedTitle_ =
      c.StaticText(71, 72, 345, 30, kFeedTitleDesignText, fonts_.msSansSerifBold.get(), kFormColor, kFeedTitleId);
  c.Label(71, 104, 70, 16, "URL News:", font, kTextColor);
  // fields_ is indexed by DialogField, which FieldText and SetFieldText use.
  fields_[static_cast<std::size_t>(DialogField::UrlNews)] = c.Edit(71, 123, 345, 21, font, kUrlNewsId);
  c.Label(71, 156, 66, 16, "Category:", font, kTextColor);
  lists_[static_cast<std::size_t>(DialogList::Category)] = c.DropDownList(71, 174, 345, 22, font, 16, kCategoryId);
  c.Label(71, 208, 75, 16, "Title News:", font, kTextColor);
  lists_[static_cast<std::size_t>(DialogList::TitleNews)] = c.DropDownList(71, 225, 345, 22, font, 0, kTitleNewsId);
  c.StaticText(70, 260, 347, 51, kRssNoteText, fonts_.msSansSerif.get(), kTextColor);
}

void SettingsDialogWindow::MakeProxyPage(DialogPage& page) {
  ChildControls& c = page.Controls();
  const HFONT font = fonts_.verdana.get();
  c.Label(183, 107, 133, 16, "Setup HTTP Proxy:", fonts_.verdanaBold.get(), kTextColor);
  c.Label(81, 156, 90, 16, "Proxy Server:", font, kTextColor);
  fields_[static_cast<std::size_t>(DialogField::ProxyServer)] = c.Edit(176, 153, 239, 21, font, kProxyServerId);
  c.Label(138, 197, 33, 16, "Port:", font, kTextColor);
  fields_[static_cast<std::size_t>(DialogField::ProxyPort)] = c.Edit(176, 195, 46, 21, font, kProxyPortId);
}

// Disables the owner only if it was enabled, and records that it did, so that only a disable made
// here is undone later.
void SettingsDialogWindow::Show() {
  // The owner takes no input while the dialog is open, from the moment it shows.
  if (owner_ != nullptr && IsWindowEnabled(owner_)) {
    EnableWindow(owner_, FALSE);
    ownerDisabled_ = true;
  }
  ShowWindow(Window(), SW_SHOW);
  UpdateWindow(Window());
  SetForegroundWindow(Window());
}

// Runs until Close clears open_, or until GetMessageW returns 0 for WM_QUIT or -1 on failure.
// open_ is tested first, so no message is taken after a Close.
void SettingsDialogWindow::RunModal() {
  MSG message{};
  while (open_ && GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  // After a Close the last message taken was a dispatched one, never WM_QUIT. So the quit is
  // posted again, for an outer loop, only when GetMessageW itself took it.
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
}

// Returns false only for WM_QUIT, which it leaves undispatched. IsDialogMessageW handles the
// dialog's keyboard navigation, and every other message is translated and dispatched.
bool SettingsDialogWindow::Dispatch(MSG& message) {
  if (message.message == WM_QUIT) return false;
  if (!IsDialogMessageW(Window(), &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

// Handles every queued message without waiting. A WM_QUIT found here is posted again and the
// dialog closed, so RunModal stops at its open_ check and the outer loop still sees the quit.
void SettingsDialogWindow::ProcessPendingEvents() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!Dispatch(message)) {
      // Left for the modal loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      Close();
      return;
    }
  }
}

// A second call returns at once. The window is only hidden here; the destructor destroys it.
void SettingsDialogWindow::Close() {
  if (!open_) return;
  open_ = false;
  // The owner comes back before the dialog goes, so that it is the window activated next.
  if (ownerDisabled_) {
    EnableWindow(owner_, TRUE);
    ownerDisabled_ = false;
  }
  ShowWindow(Window(), SW_HIDE);
}

// Shows the page at index and hides the others. An index outside 0..3, such as -1, hides them all.
void SettingsDialogWindow::ShowPage(int index) {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    ShowWindow(pages_[i]->Window(), static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
  }
  // The Weather tab's handler runs at once, inside the tab control's notification; the RSS News
  // one is posted.
  if (index == kWeatherPage) model_.Guarded([this] { model_.Weather().TabSheet2Show(); });
  // Showing may wait for requests: it runs from the message loop.
  if (index == kRssNewsPage) PostMessageW(Window(), kRssNewsShownMessage, 0, 0);
}

// Handles WM_COMMAND from the dialog's own controls and, through DialogPage, from the pages'
// controls.
void SettingsDialogWindow::OnCommand(int id, int code, HWND /*control*/) {
  switch (id) {
    case IDCANCEL:  // Escape
      model_.Guarded([this] { model_.BTCancelClick(); });
      return;
    case kLinkId:
      if (code == STN_CLICKED) model_.Guarded([this] { model_.Label5Click(); });
      return;
    case kUrlNewsId:
      // settingField_ is set only while SetFieldText writes the edit. Text that the program sets
      // therefore does not run UrlNewsChange.
      if (code == EN_CHANGE && !settingField_) model_.Guarded([this] { model_.RssNews().UrlNewsChange(); });
      return;
    case kCountryId:
    case kCityId:
    case kUnitsId:
    case kCategoryId:
    case kTitleNewsId: {
      // A pick with the mouse or Enter ends with CBN_SELENDOK, also for the entry already
      // shown; the arrow keys and type-ahead on a closed list change it with CBN_SELCHANGE.
      // Both may come for one pick, which runs its handler once.
      const DialogList list = ListOfId(id);
      // Tells a pick on a closed list apart from moving through an open one, whose CBN_SELCHANGE
      // is ignored until the list closes with CBN_SELENDOK.
      const bool dropped = SendMessageW(List(list), CB_GETDROPPEDSTATE, 0, 0) != 0;
      if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
        const std::size_t index = static_cast<std::size_t>(list);
        // At most one posted pick per list is pending, and ListPicked clears the flag. If an arrow
        // key on a closed list sends CBN_SELCHANGE and then CBN_SELENDOK, the second finds the
        // flag set and posts nothing.
        if (!pickPending_[index]) {
          pickPending_[index] = true;
          PostMessageW(Window(), kListPickedMessage, index, 0);
        }
      }
      return;
    }
    default:
      return;
  }
}

// Runs from the posted kListPickedMessage, after all of a pick's notifications are over.
// handledSelection_ holds the last selection handled or set by Select, and -1 after SetEntries.
// For example, picking the already shown country again gives 3 == 3 and runs nothing.
void SettingsDialogWindow::ListPicked(DialogList list) {
  const std::size_t index = static_cast<std::size_t>(list);
  pickPending_[index] = false;
  // Read now, when the combo box holds its final selection for this pick.
  const int selected = Selected(list);
  // The Weather tab's lists change something only with a new choice; the RSS News tab's
  // lists run theirs for every pick.
  if (IsWeatherList(list) && selected == handledSelection_[index]) return;
  handledSelection_[index] = selected;
  model_.Guarded([this, list] {
    switch (list) {
      case DialogList::Country:
        model_.Weather().ComboBox1CountryChange();
        break;
      case DialogList::City:
        model_.Weather().ComboBox1CityChange();
        break;
      case DialogList::Units:
        model_.Weather().ComboBox1UnitsChange();
        break;
      case DialogList::Category:
        model_.RssNews().ComboBox1CategoryChange();
        break;
      case DialogList::TitleNews:
        model_.RssNews().ComboBox2TitleNewsChange();
        break;
    }
  });
}

// WM_CLOSE, from the caption's close button or Alt+F4, runs Cancel and returns 0. The default
// procedure, which would destroy the window, never sees it.
LRESULT SettingsDialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (PaintMessage(message, wParam, [this](HDC dc) { PaintHeader(dc); })) return 0;
  switch (message) {
    case WM_CLOSE:
      model_.Guarded([this] { model_.BTCancelClick(); });
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      // Only the tab control's selection change is acted on, and TCM_GETCURSEL gives the newly
      // chosen tab's index.
      if (header.hwndFrom == tabs_ && header.code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
      }
      return 0;
    }
    case kRssNewsShownMessage:
      model_.Guarded([this] { model_.RssNews().TabSheet3Show(); });
      return 0;
    case kListPickedMessage:
      // wParam is the DialogList index that OnCommand posted.
      ListPicked(static_cast<DialogList>(wParam));
      return 0;
    case WM_SETCURSOR:
      // The link shows the hand.
      if (reinterpret_cast<HWND>(wParam) == link_) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      // Every other window keeps the default cursor handling.
      break;
    case WM_CTLCOLORSTATIC:
      // Only the header's statics reach here; each page answers for its own controls.
      return header_.Colors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND:
      // Erases with header_'s background, and 1 reports the erase done.
      header_.EraseBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    default:
      break;
  }
  return ControlWindow::OnMessage(message, wParam, lParam);
}

void SettingsDialogWindow::PaintHeader(HDC dc) {
  // The banner from (-1, -1), and the laptop over it with its white keyed out, down to the
  // top of the tabs.
  headerCanvas_.Resize(kClientWidth, kPanel1.top);
  // The canvas is kClientWidth by kPanel1.top, that is 539 by 155. Fill colours whatever the
  // pictures leave uncovered.
  headerCanvas_.Fill(kFormColor);
  // Starting at (-1, -1) cuts off the banner's first row and column.
  headerCanvas_.Draw(pictures_.Image1, -1, -1);
  // Pixels of Image2's bottom-left colour leave the banner showing through.
  headerCanvas_.DrawKeyed(pictures_.Image2, 336, 12, BottomLeftColor(pictures_.Image2));
  headerCanvas_.PaintTo(dc, 0, 0);
}

void SettingsDialogWindow::SetEntries(DialogList list, const std::vector<std::string>& entries) {
  HWND combo = List(list);
  // Redraw is off while the list is refilled, so it repaints once at the end.
  SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  // Reserves room for the item count and entries.size() * 32 bytes of strings. For example, 200
  // entries ask for 6400 bytes.
  SendMessageW(combo, CB_INITSTORAGE, entries.size(), entries.size() * 32);
  for (const std::string& entry : entries) {
    // The temporary wide string lasts through the send.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::win32::Widen(entry).c_str()));
  }
  SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(combo, nullptr, TRUE);
  // -1 makes the next pick count as new, even one of the entry at the same position.
  handledSelection_[static_cast<std::size_t>(list)] = -1;
}

// Records the program's own selection as handled, so picking that same entry on a Weather list
// runs nothing. An out-of-range position clears the selection and records -1.
void SettingsDialogWindow::Select(DialogList list, int position) {
  SendMessageW(List(list), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  handledSelection_[static_cast<std::size_t>(list)] = Selected(list);
}

int SettingsDialogWindow::Selected(DialogList list) const {
  // CB_ERR, meaning no selection, becomes -1, the same value that handledSelection_ uses for none.
  const LRESULT selected = SendMessageW(List(list), CB_GETCURSEL, 0, 0);
  return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

// If the edit still shows the text last given to SetFieldText, that narrow text is returned as it
// was given, byte for byte, rather than through Narrow.
std::string SettingsDialogWindow::FieldText(DialogField field) const {
  HWND edit = Field(field);
  // The buffer holds the length plus the terminator. Resizing to GetWindowTextW's count drops the
  // terminator and any shortfall.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  const std::string& given = fieldTexts_[static_cast<std::size_t>(field)];
  if (text == platform::win32::Widen(given)) return given;
  return platform::win32::Narrow(text);
}

// Stores the given text for FieldText. settingField_ brackets the write because the edit's
// EN_CHANGE arrives during SetWindowTextW.
void SettingsDialogWindow::SetFieldText(DialogField field, const std::string& text) {
  fieldTexts_[static_cast<std::size_t>(field)] = text;
  settingField_ = true;
  SetWindowTextW(Field(field), platform::win32::Widen(text).c_str());
  settingField_ = false;
}

bool SettingsDialogWindow::Checked(DialogCheck box) const {
  return SendMessageW(Box(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SettingsDialogWindow::SetChecked(DialogCheck box, bool checked) {
  SendMessageW(Box(box), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::int32_t SettingsDialogWindow::FaderValue(DialogFader fader) const {
  // Any value other than Brightness picks the sound volume fader.
  return (fader == DialogFader::Brightness ? brightness_ : soundVolume_)->Value();
}

void SettingsDialogWindow::SetFaderValue(DialogFader fader, std::int32_t value) {
  (fader == DialogFader::Brightness ? brightness_ : soundVolume_)->SetValue(value);
}

void SettingsDialogWindow::SetFeedTitle(const std::string& text) {
  SetWindowTextW(feedTitle_, platform::win32::Widen(text).c_str());
}

// Logs the text with the caption, then shows a warning box. The box is owned by the dialog while
// it is visible, else by owner_, which may be none.
void SettingsDialogWindow::ShowMessage(const std::string& text) {
  const std::string caption = platform::win32::Narrow(kCaption);
  platform::LogLine(text, caption);
  MessageBoxW(IsWindowVisible(Window()) ? Window() : owner_, platform::win32::Widen(text).c_str(), kCaption,
              MB_OK | MB_ICONWARNING);
}

}  // namespace dialog::win32
