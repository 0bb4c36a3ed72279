#include "gadgets/TVGC.h"

#include <array>

#include "engine/TVss.h"
#include "feeds/MarkupText.h"
#include "gadgets/SurfaceDC.h"

namespace {

constexpr int kBandWidth = 106;        // the text is centred in this band
constexpr int kRightInset = 113;       // the band starts this far left of the screen's right edge
constexpr int kBottomInset = 42;       // the text's top stands this far above the bottom edge
constexpr int kColonMilliseconds = 500;
constexpr std::size_t kShortTimeText = 5;  // "22:45"; longer texts carry a designator
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;

// Frames in which the colon shows after a change of the second. A frame interval of 0 or less
// is not a valid setting; it shows the colon always rather than dividing by zero.
int ColonFrames(int interval) {
  return interval > 0 ? kColonMilliseconds / interval : kColonMilliseconds;
}

}  // namespace

TVGC::TVGC(TComponent* owner) : TVIM(owner), format_(platform::TimeFormat::OfLocale("")) {}

HFONT TVGC::MyCreateFont(const char* face, int height, int weight, HDC dc) {
  return gadgets::CreateGadgetFont(face, height, weight, dc);
}

void TVGC::Parse1(const std::string& source, const std::string& open, const std::string& close,
                  std::string& rest, std::string& inner) const {
  feeds::Parse1(source, open, close, rest, inner);
}

int TVGC::TextWidth(HDC dc, const std::string& text) const {
  SIZE size;
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void TVGC::DrawText(HDC dc, int x, int y, const std::string& text) const {
  TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void TVGC::DrawGadgetClock() {
  TVss* engine = Engine();
  if (engine == nullptr) return;
  const int x0 = engine->GetWidthScreen() - kRightInset;
  const int y0 = engine->GetHeightScreen() - kBottomInset;

  // One reading of the clock serves both the text and the blink, so they never disagree.
  const platform::WallTime now = clock_->Now();
  std::array<char, 256> buffer;
  const std::size_t length = format_.Write(now, buffer);
  time_.assign(buffer.data(), length);

  gadgets::SurfaceDC surface(engine->FDDBACK);
  if (!surface) return;
  HDC dc = surface.Get();
  HFONT font = MyCreateFont("Arial", 22, 700, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);

  const int dx = (kBandWidth - TextWidth(dc, time_)) / 2;
  const int left = x0 + dx;
  Parse1(time_, "BEGIN", ":", time_, hours_);
  DrawText(dc, left, y0, hours_);
  const int hoursWidth = TextWidth(dc, hours_);

  ++BlinkCount;
  CurSecond = now.second;
  if (CurSecond != LastSecond) BlinkCount = 0;
  LastSecond = CurSecond;
  if (BlinkCount < ColonFrames(engine->GetInterval())) DrawText(dc, left + hoursWidth, y0, ":");

  // The minutes stand after the hours and the colon whether or not the colon shows.
  SetTextColor(dc, kWhite);
  hours_ += ':';
  const int minutesLeft = left + TextWidth(dc, hours_);
  if (length > kShortTimeText) {
    Parse1(time_, "BEGIN", " ", time_, minutes_);
    DrawText(dc, minutesLeft, y0, minutes_);
    SetTextColor(dc, kGrey);
    hours_ += minutes_;
    designator_.assign(1, ' ');
    designator_ += time_;
    DrawText(dc, left + TextWidth(dc, hours_), y0, designator_);
  } else {
    DrawText(dc, minutesLeft, y0, time_);
  }
  gadgets::DeleteGadgetFont(dc, font);
}
