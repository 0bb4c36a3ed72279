#pragma once
// The display engine: owns the full-screen display (the DirectDraw object, the primary surface
// and its back buffer), clears and flips it on a frame clock, restores lost surfaces for itself
// and its sprites, draws the frame-rate and test-text overlays, sets brightness and volume, and
// holds the settings it loads from the registry.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/AtomicText.h"
#include "platform/Components.h"
#include "platform/DDraw.h"
#include "platform/TimerService.h"
#include "settings/SettingsNotices.h"
#include "settings/SettingsValues.h"

class TVss : public TControl {
 public:
  using TNotifyEvent = std::function<void(TComponent& sender)>;

  // `owner` is the form whose components are the engine's sprites.
  explicit TVss(TForm* owner);
  ~TVss() override;
  std::string ClassName() const override { return "TVss"; }

  // Display device and surface chain.
  void SetEnabled(bool value);
  bool Enabled() const { return FEnabled; }
  void OpenDirectDraw();
  void CloseDirectDraw();
  void ClearBackSurface();
  void ClearAllSurface();
  void FlipSurfaces();
  void IsLostRestore();
  HRESULT EnumerateScreens();
  void FullExit();
  void AppActivate(TComponent& sender);
  void AppDeactivate(TComponent& sender);

  void SetWidthScreen(int value);
  int GetWidthScreen() const { return WidthScreen; }
  void SetHeightScreen(int value);
  int GetHeightScreen() const { return HeightScreen; }
  void SetColorDepth(int value) { ColorDepth = value; }
  void SetDualMonitor(bool value) { DualMonitor = value; }
  void SetFormHandle(bool value) { DefineFormHandle = value; }
  void SetParentForm(TForm* form) { FDDForm = form; }
  TForm* DDForm() const { return FDDForm; }
  void SetErrorResult(const std::string& text);
  std::string GetErrorResult() const;

  // Frame clock and overlays.
  void SetTimerEnabled(bool value);
  bool GetTimerEnabled() const { return TimerEnabled.load(); }
  void SetInterval(int value);
  int GetInterval() const { return TimerDelay; }
  void SetUseIdle(bool value) { UseIdle = value; }
  void StopIdle(bool stop);
  void GameLoop(TComponent& sender, bool& done);
  void SetshowFPS(bool value) { ShowFPS = value; }
  void SetShowTestString(bool value) { ShowTestString = value; }
  void SetShowTestString2(bool value) { ShowTestString2 = value; }
  void SetShowTestString3(bool value) { ShowTestString3 = value; }
  void SetTestString(const std::string& text);
  void SetTestString2(const std::string& text);
  void SetTestString3(const std::string& text);
  void FuncShowFPS();
  void FuncShowTST(const char* text, int length, int x, int y);
  // One tick of the timer-driven clock (the timer calls it on its own thread).
  void TimerTick();
  static void TimerProc(UINT id, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

  // Brightness and master volume.
  void SetRGB(int value);
  int GetRGB() const { return FSettings.Brightness; }
  void SetLinearRGB(int red, int green, int blue);
  void SetBrightnessEnabled(bool value);
  void SetVolume(int value) { FSettings.SoundVolume = value; }
  int GetVolume() const { return FSettings.SoundVolume; }
  bool SetMasterMixVolume(unsigned level);

  // Settings.
  void SetBrandName(const std::string& name) { BrandName = name; }
  void SetSSName(const std::string& name) { SSName = name; }
  // Loads the settings, completing a key that lacks values (see settings::LoadSettings); what
  // it has to tell goes to standard error once per run, however often the run loads.
  void SetRegistry();
  // Where the run's settings notices are kept, for another loader of the same run.
  settings::SettingsNotices& GetSettingsNotices() { return FSettingsNotices; }
  bool ReadRKey(const std::string& name, std::int32_t& value) const;
  bool WriteRKey(const std::string& name, std::int32_t value) const;
  bool ReadAKey(const std::string& name, std::string& text) const;
  bool WriteAKey(const std::string& name, const std::string& text) const;
  const std::string& GetTDegree() const { return FSettings.TDegree; }
  const std::string& GetWeatherCode() const { return FSettings.WeatherCode; }
  const std::string& GetRSS_Url() const { return FSettings.RSS_Url; }
  const std::string& GetProxy() const { return FSettings.Proxy; }
  const std::string& GetPort() const { return FSettings.Port; }
  int GetShowTime() const { return FSettings.ShowTime; }
  int GetShowWeather() const { return FSettings.ShowWeather; }
  int GetShowNews() const { return FSettings.ShowNews; }
  int GetShowBlack() const { return FSettings.ShowBlack; }
  int GetUseProxy() const { return FSettings.UseProxy; }

  // Fields, as the sprites and tests read them.
  TForm* FDDForm = nullptr;
  TForm* FOwnerForm;
  bool FEnabled = false;
  TNotifyEvent OnError;
  TNotifyEvent OnGameLoop;
  int ColorDepth = 24;
  std::atomic<bool> ShowFPS{false};
  bool DualMonitor = false;
  bool DefineFormHandle = false;
  std::atomic<bool> ShowTestString{false};
  std::atomic<bool> ShowTestString2{false};
  std::atomic<bool> ShowTestString3{false};
  UINT FTimerID = 0;
  std::atomic<bool> TimerEnabled{false};
  int TimerDelay = 40;
  TNotifyEvent OnTimer;
  IDirectDrawGammaControl* FGammaControl = nullptr;
  std::string BrandName;
  std::string SSName;
  IDirectDraw* FDD = nullptr;
  IDirectDrawSurface* FDDPRIM = nullptr;
  IDirectDrawSurface* FDDBACK = nullptr;
  std::atomic<bool> FActive{true};
  int WidthScreen = 800;
  int HeightScreen = 600;
  std::atomic<bool> BigTick{false};
  int FBigTickPeriod = 500;
  int FTickCount = 0;
  bool UseIdle = true;
  bool FGammaEnabled = false;
  // Devices seen by the last enumeration, and the one used as the secondary monitor.
  int ScreenCounter = 0;
  GUID SecondaryScreenGuid{};
  bool SecondaryScreenRecorded = false;

 private:
  void Report(const char* text, bool release);
  void RestorePass();
  void ClosePass();
  // The gamma control and the display's surfaces and object, in that order.
  void ReleaseDisplayObjects();
  // One test text at (20, y).
  void ShowOverlayText(const platform::AtomicText& text, int y);
  bool ApplyRamp(int red, int green, int blue);
  void InstallIdle();

  settings::SettingsValues FSettings;
  settings::SettingsNotices FSettingsNotices;
  platform::AtomicText ErrorResult;
  // The test texts, written on the main thread, drawn per frame.
  platform::AtomicText TestString;
  platform::AtomicText TestString2;
  platform::AtomicText TestString3;
};
