#pragma once
// The "Configuration" tab: brightness and volume faders, the gadget switches, the proxy switch
// and the notes on the run's browser keys. The faders and boxes hold their settings
// themselves; the dialog's model (DialogModel) loads them and saves them.
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>

#include "dialog/DialogFonts.h"
#include "dialog/TLabel.h"
#include "dialogmodel/DialogPictures.h"
#include "dialog/TGroupBox.h"
#include "dialog/TStaticText.h"
#include "dialog/WidgetOwner.h"
#include "widgets/TVHFADER.h"

namespace dialog {

class ConfigurationTab {
 public:
  // Builds the controls into the open group `sheet`, whose client area starts at
  // (originX, originY) of the window.
  ConfigurationTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts,
                   const DialogPictures& pictures);
  ConfigurationTab(const ConfigurationTab&) = delete;
  ConfigurationTab& operator=(const ConfigurationTab&) = delete;

  Fl_Group& TabSheet1;
  TLabel* Label1 = nullptr;
  TVHFADER* FD_BRIGHT = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label2 = nullptr;
  TVHFADER* FD_SOUND = nullptr;
  TLabel* Label3 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  Fl_Check_Button* CheckBox1transp = nullptr;
  Fl_Check_Button* CheckBox2time = nullptr;
  Fl_Check_Button* CheckBox2weather = nullptr;
  Fl_Check_Button* CheckBox2news = nullptr;
  Fl_Check_Button* CheckBox1Proxy = nullptr;
  TStaticText* StaticText2 = nullptr;

 private:
  WidgetOwner owner_;
};

}  // namespace dialog
