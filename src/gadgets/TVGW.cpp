#include "gadgets/TVGW.h"

#include "engine/TVss.h"
#include "gadgets/SurfaceDC.h"
#include "sprites/TVMV.h"

namespace {

constexpr std::int32_t kLastCondition = 47;
constexpr char kDegreeSign = '\xB0';  // Windows-1252
constexpr COLORREF kWhite = 0xFFFFFF;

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

void TVGW::DrawText(HDC dc, int x, int y) {
  TextOutA(dc, x, y, text_.data(), static_cast<int>(text_.size()));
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
  HFONT font = MyCreateFont("Arial", 20, 700, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);

  text_.assign(*TodayNow.Load());
  text_ += kDegreeSign;
  DrawText(dc, x + 153, y + 29);

  text_.assign(*TomorrowLow.Load());
  text_ += "...";
  text_ += *TomorrowHi.Load();
  text_ += kDegreeSign;
  DrawText(dc, x + 265, y + 29);

  gadgets::DeleteGadgetFont(dc, font);
}
