// The frame clock: the periodic timer, the idle-driven frames, BigTick and the overlays.
#include <cstdio>

#include "engine/TVss.h"
#include "platform/Application.h"
#include "platform/DeviceContext.h"

namespace {

// The frame-rate measurement, shared by all engines of the program.
int FpsFrameCount = 0;
// FpsLastTime holds the timeGetTime reading at the last ten-frame mark; FpsValue is the rate last
// measured, and FuncShowFPS draws it until the next mark.
DWORD FpsLastTime = 0;
int FpsValue = 0;

}  // namespace

// Turning the timer on does nothing unless FEnabled is set; a periodic event of TimerDelay ms is
// then set with this engine as its user value, which TimerProc casts back to reach TimerTick.
void TVss::SetTimerEnabled(bool value) {
  if (value == TimerEnabled) return;
  platform::TimerService& timers = FOwnerForm->App().Timers();
  if (!value) {
    TimerEnabled = false;
    if (FTimerID != 0) timers.timeKillEvent(FTimerID);
    return;
  }
  if (!FEnabled) return;
  TimerEnabled = true;
  FTimerID = timers.timeSetEvent(static_cast<UINT>(TimerDelay), 0, &TVss::TimerProc,
                                 reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
}

void TVss::TimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<TVss*>(user)->TimerTick();
}

// Without idle frames each tick draws a whole frame: lost surfaces restored, the back surface
// cleared, OnTimer drawing, then the flip. With idle frames GameLoop draws, and the tick only
// calls OnTimer.
void TVss::TimerTick() {
  if (!FActive) return;
  if (!UseIdle) {
    IsLostRestore();
    ClearBackSurface();
    if (OnTimer) OnTimer(*this);
    FlipSurfaces();
  } else if (OnTimer) {
    OnTimer(*this);
  }
  // BigTick flips every FBigTickPeriod + 1 ticks: at 25 ms the period is (1000 / 25) * 20 = 800,
  // so it flips every 801 ticks, about 20 s.
  if (++FTickCount > FBigTickPeriod) {
    FTickCount = 0;
    BigTick = !BigTick;
  }
}

void TVss::GameLoop(TComponent&, bool& done) {
  done = false;
  if (!FActive) return;
  IsLostRestore();
  ClearBackSurface();
  if (OnGameLoop) OnGameLoop(*this);
  FlipSurfaces();
}

void TVss::SetInterval(int value) {
  // A period below 1 ms has no meaning for the clock; the old one stays.
  if (value < 1) return;
  TimerDelay = value;
  // Integer division: a period above 1000 ms gives 1000 / value = 0, so the big-tick period is 0
  // and BigTick flips on every tick.
  FBigTickPeriod = (1000 / value) * 20;
}

void TVss::StopIdle(bool stop) {
  if (stop) {
    FOwnerForm->App().OnIdle = nullptr;
  } else if (UseIdle) {
    InstallIdle();
  }
}

void TVss::SetTestString(const std::string& text) { TestString.Store(text); }

void TVss::SetTestString2(const std::string& text) { TestString2.Store(text); }

void TVss::SetTestString3(const std::string& text) { TestString3.Store(text); }

void TVss::FuncShowFPS() {
  // Every tenth frame the rate is ten frames over the time since the last mark, so 400 ms gives 10
  // / 0.4 = 25 FPS. Unsigned DWORD subtraction keeps the difference right across a wrap of the
  // millisecond count.
  if (++FpsFrameCount == 10) {
    const DWORD now = FOwnerForm->App().Timers().timeGetTime();
    const DWORD elapsed = now - FpsLastTime;
    FpsLastTime = now;
    // Ten frames within one millisecond measure nothing: the last rate stays.
    if (elapsed > 0) FpsValue = static_cast<int>(10.0 / (elapsed * 0.001));
    FpsFrameCount = 0;
  }
  char text[64];
  const int length = std::snprintf(text, sizeof text, "Frame rate: %d FPS", FpsValue);
  FuncShowTST(text, length, 20, HeightScreen - 30);
}

void TVss::ShowOverlayText(const platform::AtomicText& text, int y) {
  const auto shown = text.Load();
  FuncShowTST(shown->data(), static_cast<int>(shown->size()), 20, y);
}

void TVss::FuncShowTST(const char* text, int length, int x, int y) {
  HDC dc = nullptr;
  // Nothing is drawn when there is no back surface or its DC cannot be had; the DC is given back
  // as soon as the text is out.
  if (FDDBACK == nullptr || FDDBACK->GetDC(&dc) != DD_OK) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  TextOutA(dc, x, y, text, length);
  FDDBACK->ReleaseDC(dc);
}
