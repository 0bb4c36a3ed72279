// Reads the settings dialog of a running lagoonia.scr for the end-to-end test, which drives the
// dialog with the virtual X server's input: where the dialog's client area and its controls
// stand on the screen, what a list holds and shows. Under Wine the screen's coordinates are the
// X server's.
//
//   dialog_probe client            x y width height of the client area
//   dialog_probe rect NAME         x y width height of the control NAME (ok, country, ...)
//   dialog_probe count NAME        the number of entries of the list NAME
//   dialog_probe selected NAME     the position selected in the list NAME (-1 for none)
//   dialog_probe text NAME         the text the control NAME shows, in UTF-8
//
// Exit code 1 when the dialog or the control is not there, 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/win32/WideText.h"
#include "platform/win32/dialog/DialogControlIds.h"

namespace {

using namespace dialog::win32;

const std::map<std::string, int> kControls{
    {"tabs", kTabsId},
    {"link", kLinkId},
    {"transparency", kTransparencyId},
    {"showtime", kShowTimeId},
    {"showweather", kShowWeatherId},
    {"shownews", kShowNewsId},
    {"useproxy", kUseProxyId},
    {"country", kCountryId},
    {"city", kCityId},
    {"units", kUnitsId},
    {"urlnews", kUrlNewsId},
    {"category", kCategoryId},
    {"titlenews", kTitleNewsId},
    {"proxyserver", kProxyServerId},
    {"proxyport", kProxyPortId},
    {"feedtitle", kFeedTitleId},
    {"brightness", kBrightnessId},
    {"soundvolume", kSoundVolumeId},
    {"cancel", kCancelId},
    {"ok", kOkId},
};

HWND FindDialog() {
  HWND dialog = FindWindowW(L"LagooniaSettingsDialog", L"Screensaver Configuration");
  return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

struct ControlSearch {
  int id;
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<ControlSearch*>(parameter);
  if (GetDlgCtrlID(window) != search.id) return TRUE;
  search.found = window;
  return FALSE;
}

// The controls stand on the dialog or on one of its tab pages.
HWND FindControl(HWND dialog, int id) {
  ControlSearch search{id, nullptr};
  EnumChildWindows(dialog, Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void PrintRect(const RECT& rect) {
  std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  HWND dialog = FindDialog();
  if (dialog == nullptr) return 1;
  if (command == "client") {
    RECT client{};
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    PrintRect(client);
    return 0;
  }
  if (argc < 3 || !kControls.contains(argv[2])) return 2;
  HWND control = FindControl(dialog, kControls.at(argv[2]));
  if (control == nullptr) return 1;
  if (command == "rect") {
    RECT rect{};
    GetWindowRect(control, &rect);
    PrintRect(rect);
  } else if (command == "count") {
    std::printf("%ld\n", static_cast<long>(SendMessageW(control, CB_GETCOUNT, 0, 0)));
  } else if (command == "selected") {
    std::printf("%ld\n", static_cast<long>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
  } else if (command == "text") {
    wchar_t text[1024] = {};
    SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", platform::win32::Narrow(text).c_str());
  } else {
    return 2;
  }
  return 0;
}
