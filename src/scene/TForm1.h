#pragma once
// The scene form of the full-screen run: it owns the display engine `Vss1`, sets the run up in
// its creation handler and takes it down in ExitSaver.
#include "engine/TVss.h"
#include "platform/Components.h"

struct SceneOptions {
  bool showFps = false;
};

class TForm1 : public TForm {
 public:
  TForm1(Application& application, const SceneOptions& options = {});
  ~TForm1() override;
  std::string ClassName() const override { return "TForm1"; }

  void FormCreate() override;
  void FormKeyPress(char key) override;
  // The system asks the program to end (SIGTERM, SIGINT): the same clean exit as Escape.
  void FormCloseRequest() override { ExitSaver(); }

  void ExitSaver();

  TVss* Vss1;
  int LastMouseX = 0;
  int LastMouseY = 0;

 private:
  SceneOptions options_;
  bool cursorHidden_ = false;
  bool exited_ = false;
};
