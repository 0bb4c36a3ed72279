#pragma once
// Where the dialog's controls lie in its window, taken from a hidden dialog made in the test's
// own process over a throw-away settings folder: the real program builds the same layout.
#include <stdlib.h>

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Tabs.H>

#include <array>
#include <string>

#include "support/SettingsFile.h"
#include "dialog/ConfigurationTab.h"
#include "dialog/ProxyTab.h"
#include "dialog/TForm2.h"
#include "dialog/TLinkLabel.h"
#include "widgets/TVHFADER.h"
#include "widgets/TVelbutton.h"

namespace dialog_test {

struct Box {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int CentreX() const { return x + w / 2; }
  int CentreY() const { return y + h / 2; }
};

inline Box BoxOf(const Fl_Widget& widget) { return {widget.x(), widget.y(), widget.w(), widget.h()}; }

struct DialogLayout {
  Box brightness;
  Box sound;
  std::array<Box, 5> checkBoxes;  // transp, time, weather, news, proxy
  Box proxyServer;
  Box port;
  Box ok;
  Box cancel;
  Box link;
  std::array<Box, 4> tabs;  // the tab headers, in order

  static DialogLayout Probe() {
    const SettingsFile scratch;
    DialogLayout layout;
    {
      TForm2 form([](const std::string&) {});
      auto& page = form.Configuration();
      layout.brightness = BoxOf(*page.FD_BRIGHT);
      layout.sound = BoxOf(*page.FD_SOUND);
      layout.checkBoxes = {BoxOf(*page.CheckBox1transp), BoxOf(*page.CheckBox2time), BoxOf(*page.CheckBox2weather),
                           BoxOf(*page.CheckBox2news), BoxOf(*page.CheckBox1Proxy)};
      layout.proxyServer = BoxOf(*form.ProxyPage().Edit1ProxyServer);
      layout.port = BoxOf(*form.ProxyPage().Edit2Port);
      layout.ok = BoxOf(form.BTOK());
      layout.cancel = BoxOf(form.BTCancel());
      layout.link = BoxOf(form.Label5());
      // The tab headers: scan the row above the pages for the page each point selects.
      Fl_Tabs& tabs = form.PageControl1();
      const int row = tabs.y() + 10;
      for (int i = 0; i < 4; ++i) {
        Box& header = layout.tabs[static_cast<std::size_t>(i)];
        for (int x = tabs.x(); x < tabs.x() + tabs.w(); ++x) {
          if (tabs.which(x, row) != tabs.child(i)) continue;
          if (header.w == 0) header = {x, tabs.y(), 0, 20};
          header.w = x - header.x + 1;
        }
      }
    }
    return layout;
  }
};

}  // namespace dialog_test
