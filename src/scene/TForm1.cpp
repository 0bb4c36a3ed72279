#include "scene/TForm1.h"

#include "platform/Application.h"
#include "settings/SettingsKeys.h"

TForm1::TForm1(Application& application, const SceneOptions& options)
    : TForm(application), Vss1(MakeComponent<TVss>(this)), options_(options) {
  SetCaption("Lagoonia");
  Vss1->Name = "Vss1";
  Vss1->SetParent(this);
}

TForm1::~TForm1() {
  // Whatever ended the run, the display is given back and the clock stopped before the
  // sprites and the engine go away.
  Vss1->SetTimerEnabled(false);
  Vss1->SetEnabled(false);
  if (cursorHidden_) App().Windows().ShowCursor(true);
}

void TForm1::FormCreate() {
  Vss1->SetBrandName(std::string(settings::kBrandName));
  Vss1->SetSSName(std::string(settings::kSSName));
  Vss1->SetRegistry();
  LastMouseX = 0;
  LastMouseY = 0;
  Vss1->SetUseIdle(false);
  Vss1->SetWidthScreen(1024);
  Vss1->SetHeightScreen(768);
  Vss1->SetColorDepth(32);
  Vss1->SetInterval(40);
  Vss1->SetshowFPS(options_.showFps);
  Vss1->SetEnabled(true);
  Vss1->SetTimerEnabled(true);
  App().Windows().ShowCursor(false);
  cursorHidden_ = true;
}

void TForm1::FormKeyPress(char key) {
  if (key == 27) ExitSaver();
}

void TForm1::ExitSaver() {
  if (exited_) return;
  exited_ = true;
  Vss1->SetTimerEnabled(false);
  Vss1->SetEnabled(false);
  if (cursorHidden_) {
    App().Windows().ShowCursor(true);
    cursorHidden_ = false;
  }
  Hide();
  SetBorderStyle(TFormBorderStyle::bsSizeable);
  SetHeight(20);
  SetWidth(20);
  Close();
}
