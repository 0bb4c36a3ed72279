#pragma once
// The clock of the gadget panel: its frame picture, with the local time written over it every
// frame: hours, a colon that blinks with the wall clock's seconds, minutes, and a grey AM/PM
// designator where the locale's time format has one.
#include <string>

#include "platform/DeviceContext.h"
#include "platform/LocalTime.h"
#include "platform/TimeFormat.h"
#include "sprites/TVIM.h"

class TVGC : public TVIM {
 public:
  explicit TVGC(TComponent* owner);
  // Its own name keeps the engine's close and restore passes, which go by class name, away.
  std::string ClassName() const override { return "TVGC"; }

  // Draws the time of this frame onto the engine's back surface (frame thread).
  void DrawGadgetClock();

  HFONT MyCreateFont(const char* face, int height, int weight, HDC dc);

  // The cut that splits the time text: `inner` is what stands before the first `close` after
  // the start ("BEGIN") or after `open`, `rest` what follows it; without `close`, `inner` is
  // empty and `rest` the whole tail.
  void Parse1(const std::string& source, const std::string& open, const std::string& close,
              std::string& rest, std::string& inner) const;

  // Where the time comes from and how it is written: the system clock and the environment's
  // locale unless set otherwise before drawing starts. The clock must outlive the gadget.
  void SetLocalClock(const platform::LocalClock& clock) { clock_ = &clock; }
  void SetTimeFormat(platform::TimeFormat format) { format_ = std::move(format); }
  const platform::TimeFormat& GetTimeFormat() const { return format_; }

  int BlinkCount = 0;  // frames since the second of the local time last changed
  int CurSecond = 0;
  int LastSecond = 0;

 private:
  int TextWidth(HDC dc, const std::string& text) const;
  void DrawText(HDC dc, int x, int y, const std::string& text) const;

  platform::SystemLocalClock systemClock_;
  const platform::LocalClock* clock_ = &systemClock_;
  platform::TimeFormat format_;
  // The texts of one frame, members only so that their storage is reused from frame to frame.
  std::string time_;
  std::string hours_;
  std::string minutes_;
  std::string designator_;
};
