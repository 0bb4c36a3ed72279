#pragma once
// The "Proxy" tab: host and port of the HTTP proxy, as free text. The dialog's model fills
// the fields from its working values and saves them as typed.
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include "dialog/DialogFonts.h"
#include "dialog/TLabel.h"
#include "dialog/WidgetOwner.h"

namespace dialog {

class ProxyTab {
 public:
  ProxyTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts);
  ProxyTab(const ProxyTab&) = delete;
  ProxyTab& operator=(const ProxyTab&) = delete;

  Fl_Group& TabSheet4;
  TLabel* Label22 = nullptr;
  TLabel* Label23 = nullptr;
  Fl_Input* Edit1ProxyServer = nullptr;
  TLabel* Label24 = nullptr;
  Fl_Input* Edit2Port = nullptr;

 private:
  WidgetOwner owner_;
};

}  // namespace dialog
