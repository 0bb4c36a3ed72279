#include "gadgets/TVGR.h"

#include "engine/TVss.h"
#include "gadgets/SurfaceDC.h"

namespace {

constexpr int kBandLeft = 15;    // the band, from the gadget's left edge
constexpr int kBandTop = 30;     // the line's top, from the gadget's top edge
constexpr int kBandWidth = 545;
constexpr int kBandHalfHeight = 20;
constexpr int kTitleLeft = 90;
constexpr int kTitleTop = 7;
constexpr int kStep = 2;         // pixels per frame
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLightGrey = 0x999999;

IDirectDrawSurface* BackSurface(TVss* engine) { return engine != nullptr ? engine->FDDBACK : nullptr; }

}  // namespace

TVGR::TVGR(TComponent* owner) : TVIM(owner) {}

HFONT TVGR::MyCreateFont(const char* face, int height, int weight, HDC dc) {
  return gadgets::CreateGadgetFont(face, height, weight, dc);
}

void TVGR::DrawRssNews() {
  const int x = GetShowX();
  const int y = GetShowY();
  ShowRssTitle(x + kTitleLeft, y + kTitleTop);
  // The reference keeps this line alive while it is drawn, whatever the main thread stores.
  const auto line = RssLine.Load();
  CreepingLine(*line, x + kBandLeft, y + kBandTop, kBandWidth);
}

void TVGR::ShowRssTitle(int x, int y) {
  gadgets::SurfaceDC surface(BackSurface(Engine()));
  if (!surface) return;
  HDC dc = surface.Get();
  HFONT font = MyCreateFont("Arial", 16, 700, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kLightGrey);
  const auto title = NameNews.Load();
  TextOutA(dc, x, y, title->data(), static_cast<int>(title->size()));
  gadgets::DeleteGadgetFont(dc, font);
}

void TVGR::CreepingLine(const std::string& line, int x, int y, int width) {
  const RECT clip{x, y - kBandHalfHeight, x + width, y + kBandHalfHeight};
  gadgets::SurfaceDC surface(BackSurface(Engine()));
  if (!surface) return;
  HDC dc = surface.Get();
  HFONT font = MyCreateFont("Arial", 16, 700, dc);
  SIZE extent;
  GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &extent);
  ScrollOffset += kStep;
  if (ScrollOffset > width + extent.cx) ScrollOffset = 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  ExtTextOutA(dc, x + width - ScrollOffset, y, ETO_CLIPPED, &clip, line.data(),
              static_cast<unsigned>(line.size()), nullptr);
  gadgets::DeleteGadgetFont(dc, font);
}
