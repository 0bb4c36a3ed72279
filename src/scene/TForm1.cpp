#include "scene/TForm1.h"

#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "feeds/ForecastPage.h"
#include "platform/Application.h"
#include "platform/StandardError.h"
#include "platform/WindowSystem.h"
#include "settings/SettingsKeys.h"

template <typename Sprite>
Sprite* TForm1::MakeSprite(const char* name, const char* picture) {
  auto* sprite = MakeComponent<Sprite>(this);
  sprite->Name = name;
  sprite->SetParent(Vss1);
  if (picture == nullptr) picture = name;
  std::string error;
  // A picture that cannot be read leaves its sprite without surfaces: missing from the scene.
  if (!sprite->Picture.LoadFromResource(picture, error)) {
    platform::LogLine("picture " + std::string(picture) + ": " + error);
  }
  return sprite;
}

TForm1::TForm1(Application& application, const SceneOptions& options)
    : TForm(application), Vss1(MakeComponent<TVss>(this)), options_(options) {
  SetCaption("Lagoonia");
  Vss1->Name = "Vss1";
  Vss1->SetParent(this);
  Vss1->OnTimer = [this](TComponent& sender) { Vss1Timer(sender); };
  VIM1 = MakeSprite<TVIM>("VIM1");
  VMV1 = MakeSprite<TVMV>("VMV1");
  VMV2 = MakeSprite<TVMV>("VMV2");
  VIM2logo = MakeSprite<TVIM>("VIM2logo");
  VMV3SG = MakeSprite<TVMV>("VMV3SG");
  VMV3SGsmall = MakeSprite<TVMV>("VMV3SGsmall");
  VMV3PL = MakeSprite<TVMV>("VMV3PL");
  VMV3PLRL = MakeSprite<TVMV>("VMV3PLRL");
  VIM2GadgetPanel = MakeSprite<TVIM>("VIM2GadgetPanel");
  VGC1 = MakeSprite<TVGC>("VGC1");
  VMV3Weather = MakeSprite<TVMV>("VMV3Weather");
  // The weather gadget credits the source of its data: the built-in gateway's forecasts come
  // from Open-Meteo, a feed host named on the command line serves the Yahoo! Weather feed.
  VGW1 = MakeSprite<TVGW>("VGW1", options_.weatherHost.empty() ? "VGW1OpenMeteo" : "VGW1");
  VGW1->WeatherPicVCL = VMV3Weather;
  VGR1 = MakeSprite<TVGR>("VGR1");
  // While a feed request waits, input is handled and frames are shown.
  NMHTTP1.ProcessMessages = [this] { App().ProcessMessages(); };
}

TForm1::~TForm1() {
  // However the run ended, the worker is told to stop, the clock stops and the display is
  // given back before the sprites and the engine go away.
  if (Worker) Worker->Terminate();
  Vss1->SetTimerEnabled(false);
  Vss1->SetEnabled(false);
  StopSound();
  if (cursorHidden_) App().Windows().ShowCursor(true);
}

void TForm1::PlaceImage(TVIM& sprite, bool stretching, int x, int y, int width, int height,
                        bool transparency) {
  sprite.SetStretching(stretching);
  sprite.SetShowX(x);
  sprite.SetShowY(y);
  sprite.SetOriginalWidth(width);
  sprite.SetOriginalHeight(height);
  sprite.CreateDXImage();
  sprite.SetTransparency(transparency);
}

void TForm1::PlaceMovie(TVMV& sheet, bool stretching, int x, int y, int frameHeight, bool setSize,
                        int width, int height, bool transparency) {
  if (ReadyMovie(sheet, stretching, x, y, frameHeight, setSize, width, height)) sheet.CutFrames(0, sheet.FrameCount());
  sheet.SetTransparency(transparency);
}

void TForm1::CutFramesMeanwhile(std::vector<std::jthread>& cutting, TVMV& sheet, int threads, bool stretching,
                                int x, int y, int frameHeight) {
  if (!ReadyMovie(sheet, stretching, x, y, frameHeight, false, 0, 0)) return;
  const int frames = sheet.FrameCount();
  for (int part = 0; part < threads; ++part) {
    cutting.emplace_back([&sheet, first = frames * part / threads, end = frames * (part + 1) / threads] {
      sheet.CutFrames(first, end);
    });
  }
}

bool TForm1::ReadyMovie(TVMV& sheet, bool stretching, int x, int y, int frameHeight, bool setSize,
                        int width, int height) {
  sheet.SetStretching(stretching);
  sheet.SetShowX(x);
  sheet.SetShowY(y);
  sheet.SetYOffsetFrame(frameHeight);
  if (setSize) {
    sheet.SetStretchWidth(width);
    sheet.SetStretchHeight(height);
  }
  // A JPEG sheet's frames are cut from its picture as it is decoded, a band at a time: the
  // decoded picture is as large as all its frames together, and is never held whole.
  if (sheet.Picture.GraphicClassName() == "TJPEGImage") sheet.LoadDibFromPicture();
  return sheet.PrepareDXMovie();
}

void TForm1::CloneMovie(TVMV& copy, const TVMV& source) {
  copy.SetParent(Vss1);
  copy.SetWidth(1);
  copy.SetHeight(1);
  copy.Picture.AssignBitmapOf(source.Picture);
}

void TForm1::FormCreate() {
  Vss1->SetBrandName(std::string(settings::kBrandName));
  Vss1->SetSSName(std::string(settings::kSSName));
  std::srand(static_cast<unsigned>(std::time(nullptr)));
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

  PlaceImage(*VIM1, true, 0, 0, 1024, 768, false);
  // The sea's and the surf's sheets are most of the time before the first frame: their frames
  // are cut on threads of their own, each a band at a time, while the rest of the scene is
  // placed; the sea, the larger, on two. Nothing here uses those sheets until they are joined.
  std::vector<std::jthread> cutting;
  CutFramesMeanwhile(cutting, *VMV1, 2, true, 0, 465, 303);
  CutFramesMeanwhile(cutting, *VMV2, 1, true, 0, 355, 110);
  PlaceImage(*VIM2logo, true, 236, 200, 553, 366, false);
  PlaceGadgetRow();
  PlaceMovie(*VMV3PL, true, 300, 100, 110, false, 0, 0, true);
  PlaceMovie(*VMV3PLRL, true, 300, 100, 110, false, 0, 0, true);
  PlaceMovie(*VMV3SG, true, 300, 300, 64, false, 0, 0, true);
  FlySG = std::make_unique<FlyMovies>();
  InitFlight(*FlySG, kFlightPath1, 0, 35);
  PlaceMovie(*VMV3SGsmall, true, 300, 300, 24, true, 24, 16, true);
  FlySGsmall = std::make_unique<FlyMovies>();
  InitFlight(*FlySGsmall, kFlightPath2, 0, 32);
  VMV3SGsmall2 = MakeComponent<TVMV>(this);
  VMV3SGsmall2->Name = "VMV3SGsmall2";
  CloneMovie(*VMV3SGsmall2, *VMV3SGsmall);
  PlaceMovie(*VMV3SGsmall2, true, 300, 300, 24, true, 24, 16, true);
  FlySGsmall2 = std::make_unique<FlyMovies>();
  InitFlight(*FlySGsmall2, kFlightPath2, 10, 36);
  VMV3SGsmall3 = MakeComponent<TVMV>(this);
  VMV3SGsmall3->Name = "VMV3SGsmall3";
  CloneMovie(*VMV3SGsmall3, *VMV3SGsmall);
  PlaceMovie(*VMV3SGsmall3, true, 300, 300, 24, true, 14, 9, true);
  FlySGsmall3 = std::make_unique<FlyMovies>();
  InitFlight(*FlySGsmall3, kFlightPath3, 0, 50);
  cutting.clear();  // joins
  VMV1->SetTransparency(false);
  VMV2->SetTransparency(false);

  CycleFrame = 0;
  CrossFrame = 0;
  CrossPos = 0;
  CrossReverse = 0;
  CrossPeriod = std::rand() % 10000 + 6000;
  CrossRow = std::rand() % 400 + 50;
  Vss1->SetTimerEnabled(true);
  StartSound();
  if (!options_.hosted) {
    App().Windows().ShowCursor(false);
    cursorHidden_ = true;
  }
}

void TForm1::Vss1Timer(TComponent&) {
  if (++CycleFrame > 35) CycleFrame = 0;
  if (++CrossFrame > 118) CrossFrame = 0;
  CrossPos += 13;
  if (CrossPos > CrossPeriod) {
    CrossPos = 0;
    CrossPeriod = std::rand() % 10000 + 6000;
    CrossRow = std::rand() % 400 + 50;
    CrossReverse = std::rand() % 2;
  }
  VIM1->DrawImage();
  VMV1->SetNumberFrame(CycleFrame);
  VMV1->DrawMovie();
  VMV2->SetNumberFrame(CycleFrame);
  VMV2->DrawMovie();
  FlyMovie(*VMV3SGsmall3, *FlySGsmall3);
  FlyMovie(*VMV3SGsmall2, *FlySGsmall2);
  FlyMovie(*VMV3SGsmall, *FlySGsmall);
  FlyMovie(*VMV3SG, *FlySG);
  if (CrossPos < 1600) {
    TVMV& figure = CrossReverse != 0 ? *VMV3PLRL : *VMV3PL;
    figure.SetShowX(CrossReverse != 0 ? 1154 - CrossPos : CrossPos - 130);
    figure.SetShowY(CrossRow);
    figure.SetNumberFrame(CrossFrame);
    figure.DrawMovie();
  }
  DrawGadgetRow();
  if (Vss1->BigTick) VIM2logo->DrawImage();
}

void TForm1::PlaceGadgetRow() {
  const int showTime = Vss1->GetShowTime();
  const int showWeather = Vss1->GetShowWeather();
  PlaceImage(*VIM2GadgetPanel, true, 0, 698, 1024, 70, Vss1->GetShowBlack() == 0);
  if (showTime != 0) PlaceImage(*VGC1, true, 907, 698, 117, 69, true);
  if (showWeather != 0) {
    PlaceMovie(*VMV3Weather, true, 0, 0, 52, false, 0, 0, false);
    PlaceImage(*VGW1, true, 688 - 117 * showTime, 698, 336, 69, true);
  }
  Worker = WeatherHTTP::Start(App(), FeedTargets{.engine = Vss1,
                                                 .weather = VGW1,
                                                 .news = VGR1,
                                                 .newsLink = &NewsLink,
                                                 .client = &NMHTTP1,
                                                 .weatherHost = options_.weatherHost,
                                                 .forecastApi = options_.forecastApi,
                                                 .localTime = {}});
  if (Vss1->GetShowNews() != 0) {
    PlaceImage(*VGR1, true, 453 - 117 * showTime - 336 * showWeather, 698, 572, 69, true);
  }
}

void TForm1::DrawGadgetRow() {
  const int showTime = Vss1->GetShowTime();
  const int showWeather = Vss1->GetShowWeather();
  const int showNews = Vss1->GetShowNews();
  if (showWeather + showNews + showTime > 0) VIM2GadgetPanel->DrawImage();
  if (showTime != 0) {
    VGC1->DrawImage();
    VGC1->DrawGadgetClock();
  }
  if (showWeather != 0) {
    VGW1->DrawImage();
    VGW1->DrawGadgetWeather();
  }
  if (showNews != 0) {
    VGR1->DrawImage();
    VGR1->DrawRssNews();
  }
}

void TForm1::StartSound() {
  if (platform::SoundPlayer* sound = App().Sound()) sound->PlayLoop("SoundName");
}

void TForm1::StopSound() {
  if (platform::SoundPlayer* sound = App().Sound()) sound->Release();
}

void TForm1::FormKeyPress(char key) {
  if (options_.hosted) return;
  if (key == 27) ExitSaver();
}

std::string TForm1::ForecastAddress(const std::string& weatherCode) {
  return feeds::ForecastPageAddress(weatherCode);
}

void TForm1::FormKeyDown(unsigned key) {
  if (options_.hosted) return;
  if (key == platform::VK_F2) {
    // The link came from a feed: only a web address is handed to the browser.
    App().OpenUrl(NewsLink);
    ExitSaver();
  } else if (key == platform::VK_F3) {
    // A code that no place has gives no page to open; the run ends all the same.
    const std::string address = ForecastAddress(Vss1->GetWeatherCode());
    if (!address.empty()) App().OpenUrl(address);
    ExitSaver();
  }
}

void TForm1::FormMouseMove(int x, int y) {
  if (options_.hosted) return;
  if (std::abs(x - LastMouseX) > 5 && LastMouseX != 0) {
    ExitSaver();
  } else if (std::abs(y - LastMouseY) > 5 && LastMouseY != 0) {
    ExitSaver();
  }
  LastMouseX = x;
  LastMouseY = y;
}

void TForm1::ExitSaver() {
  if (exited_) return;
  exited_ = true;
  if (Worker) Worker->Terminate();
  // A feed request waiting for the network ends at once.
  NMHTTP1.Abort();
  Vss1->SetTimerEnabled(false);
  Vss1->SetEnabled(false);
  StopSound();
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
