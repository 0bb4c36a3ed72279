#pragma once
// The scene form of the full-screen run: the display engine `Vss1` and, on it, every sprite of
// the lagoon. Its creation handler sets the run up; every tick of the frame clock it draws the
// layers in order; the user's input ends the run through ExitSaver.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/TVss.h"
#include "feeds/WeatherHTTP.h"
#include "gadgets/TVGC.h"
#include "gadgets/TVGR.h"
#include "gadgets/TVGW.h"
#include "platform/TNMHTTP.h"
#include "platform/Components.h"
#include "scene/FlyMovies.h"
#include "sprites/TVIM.h"
#include "sprites/TVMV.h"

struct SceneOptions {
  bool showFps = false;
  // Scheme and host of the weather feed; empty: the program's built-in gateway.
  std::string weatherHost;
  // Base address of the built-in gateway's forecast service; empty: its default.
  std::string forecastApi;
  // Started by a screensaver daemon in its window: the daemon holds the input, so keys and
  // the mouse never end the run (only FormCloseRequest does), and the cursor is its business.
  bool hosted = false;
};

class TForm1 : public TForm {
 public:
  TForm1(Application& application, const SceneOptions& options = {});
  ~TForm1() override;
  std::string ClassName() const override { return "TForm1"; }

  void FormCreate() override;
  void FormKeyPress(char key) override;
  void FormKeyDown(unsigned key) override;
  void FormMouseMove(int x, int y) override;
  // The system asks the program to end (SIGTERM, SIGINT): the same clean exit as Escape.
  void FormCloseRequest() override { ExitSaver(); }

  void Vss1Timer(TComponent& sender);
  void ExitSaver();
  void StartSound();
  void StopSound();

  void PlaceImage(TVIM& sprite, bool stretching, int x, int y, int width, int height, bool transparency);
  void PlaceMovie(TVMV& sheet, bool stretching, int x, int y, int frameHeight, bool setSize, int width,
                  int height, bool transparency);
  // Sets the sheet's place and frame size; true when its frames are then to be cut.
  bool ReadyMovie(TVMV& sheet, bool stretching, int x, int y, int frameHeight, bool setSize, int width,
                  int height);
  // An opaque sheet placed as PlaceMovie does, its frames cut on `threads` threads added to
  // `cutting` (none when there is nothing to cut); the sheet is not to be used until they are
  // joined.
  void CutFramesMeanwhile(std::vector<std::jthread>& cutting, TVMV& sheet, int threads, bool stretching, int x,
                          int y, int frameHeight);
  void CloneMovie(TVMV& copy, const TVMV& source);

  // The address F3 opens: the forecast page of the place; empty for a code no place has.
  static std::string ForecastAddress(const std::string& weatherCode);

  TVss* Vss1;
  TVIM* VIM1;
  TVMV* VMV1;
  TVMV* VMV2;
  TVIM* VIM2logo;
  TVMV* VMV3SG;
  TVMV* VMV3SGsmall;
  TVMV* VMV3PL;
  TVMV* VMV3PLRL;
  TVIM* VIM2GadgetPanel;
  TVGC* VGC1;
  TVMV* VMV3Weather;
  TVGW* VGW1;
  TVGR* VGR1;
  platform::TNMHTTP NMHTTP1;
  std::shared_ptr<WeatherHTTP> Worker;  // the feed worker, asked to stop by ExitSaver
  TVMV* VMV3SGsmall2 = nullptr;
  TVMV* VMV3SGsmall3 = nullptr;

  int CycleFrame = 0;
  int CrossFrame = 0;
  int CrossPos = 0;
  int CrossPeriod = 0;
  int CrossRow = 0;
  int CrossReverse = 0;
  int LastMouseX = 0;
  int LastMouseY = 0;
  std::unique_ptr<FlyMovies> FlySG;
  std::unique_ptr<FlyMovies> FlySGsmall;
  std::unique_ptr<FlyMovies> FlySGsmall2;
  std::unique_ptr<FlyMovies> FlySGsmall3;
  std::string NewsLink;

 private:
  void PlaceGadgetRow();
  void DrawGadgetRow();
  // A sprite named `name` with the picture of that name, or of `picture` where given.
  template <typename Sprite>
  Sprite* MakeSprite(const char* name, const char* picture = nullptr);

  SceneOptions options_;
  bool cursorHidden_ = false;
  bool exited_ = false;
};
