#include "gadgets/TVGW.h"

#include "engine/TVss.h"
#include "gadgets/SurfaceDC.h"
#include "sprites/TVMV.h"

namespace {

constexpr std::int32_t kLastCondition = 47;
constexpr char kDegreeSign = '\xB0';  // Windows-1252
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kTextHeight = 20;
constexpr int kSmallestHeight = 12;
constexpr int kPanelHeight = 69;
constexpr int kTodayLeft = 153;
constexpr int kTodayRight = 204;      // two pixels short of tomorrow's icon
constexpr int kTomorrowLeft = 265;
constexpr int kTomorrowRight = 332;   // one pixel short of the panel's border
constexpr int kTextTop = 29;

}  // namespace

TVGW::TVGW(TComponent* owner) : TVIM(owner) {}

HFONT TVGW::MyCreateFont(const char* face, int height, int weight, HDC dc) {
  return gadgets::CreateGadgetFont(face, height, weight, dc);
}

void TVGW::SetTodayCode(std::int32_t value) {
  if (TodayCode.load() != value) TodayCode.store(value);
}

void TVGW::SetTomorrowCode(std::int32_t value) {
  if (TomorrowCode.load() != value) TomorrowCode.store(value);
}

// A code above the last condition is stored back as 48. The store is made only if the code is
// still the one read, so a value the feed writes meanwhile is not overwritten.
void TVGW::DrawIcon(std::atomic<std::int32_t>& code, int x, int y) {
  std::int32_t frame = code.load();
  if (frame > kLastCondition) {
    code.compare_exchange_strong(frame, kNotAvailable);
    frame = kNotAvailable;
  }
  WeatherPicVCL->SetShowX(x);
  WeatherPicVCL->SetShowY(y);
  WeatherPicVCL->SetNumberFrame(frame);
  WeatherPicVCL->DrawMovie();
}

// The columns are narrow: a pair such as -23...-12 with its degree sign is wider in the gadget's
// font than the room between tomorrow's column and the panel's border, and would run over the
// clock. A text that does not fit is drawn in the largest smaller font that fits, on the same
// baseline, so that every character still shows; one that fits in no font down to
// kSmallestHeight is cut at the column's edge rather than drawn over its neighbour.
void TVGW::DrawText(HDC dc, HFONT font, int x, int y, int right) {
  const int length = static_cast<int>(text_.size());
  SIZE size;
  GetTextExtentPoint32A(dc, text_.data(), length, &size);
  TEXTMETRICA full;
  GetTextMetricsA(dc, &full);
  int top = y;
  HFONT smaller = nullptr;
  for (int height = kTextHeight - 1; size.cx > right - x && height >= kSmallestHeight; --height) {
    HFONT next = MyCreateFont("Arial", height, 700, dc);
    if (smaller != nullptr) DeleteObject(smaller);
    smaller = next;
    GetTextExtentPoint32A(dc, text_.data(), length, &size);
  }
  if (smaller != nullptr) {
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    top = y + full.tmAscent - metrics.tmAscent;
  }
  const RECT column{x, GetShowY(), right, GetShowY() + kPanelHeight};
  ExtTextOutA(dc, x, top, ETO_CLIPPED, &column, text_.data(), static_cast<unsigned>(length), nullptr);
  if (smaller != nullptr) {
    SelectObject(dc, font);
    DeleteObject(smaller);
  }
}

void TVGW::DrawGadgetWeather() {
  const int x = GetShowX();
  const int y = GetShowY();
  TVss* engine = Engine();
  if (engine == nullptr || WeatherPicVCL == nullptr) return;
  DrawIcon(TodayCode, x + 94, y + 8);
  DrawIcon(TomorrowCode, x + 206, y + 8);

  gadgets::SurfaceDC surface(engine->FDDBACK);
  if (!surface) return;
  HDC dc = surface.Get();
  HFONT font = MyCreateFont("Arial", kTextHeight, 700, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);

  text_.assign(*TodayNow.Load());
  text_ += kDegreeSign;
  DrawText(dc, font, x + kTodayLeft, y + kTextTop, x + kTodayRight);

  text_.assign(*TomorrowLow.Load());
  text_ += "...";
  text_ += *TomorrowHi.Load();
  text_ += kDegreeSign;
  DrawText(dc, font, x + kTomorrowLeft, y + kTextTop, x + kTomorrowRight);

  gadgets::DeleteGadgetFont(dc, font);
}
