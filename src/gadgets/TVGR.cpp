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
constexpr int kPanelHeight = 69;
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
  CreepingLine(RssLine.Load(), x + kBandLeft, y + kBandTop, kBandWidth);
}

void TVGR::ShowRssTitle(int x, int y) {
  gadgets::SurfaceDC surface(BackSurface(Engine()));
  if (!surface) return;
  HDC dc = surface.Get();
  HFONT font = MyCreateFont("Arial", 16, 700, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kLightGrey);
  // A feed's name can be longer than the panel: it stops where the band stops, inside the
  // panel's border, instead of running over the gadget beside it.
  const int left = GetShowX();
  const int top = GetShowY();
  const RECT inside{left, top, left + kBandLeft + kBandWidth, top + kPanelHeight};
  const auto title = NameNews.Load();
  ExtTextOutA(dc, x, y, ETO_CLIPPED, &inside, title->data(), static_cast<unsigned>(title->size()), nullptr);
  gadgets::DeleteGadgetFont(dc, font);
}

void TVGR::CreepingLine(const std::shared_ptr<const std::string>& line, int x, int y, int width) {
  const RECT clip{x, y - kBandHalfHeight, x + width, y + kBandHalfHeight};
  gadgets::SurfaceDC surface(BackSurface(Engine()));
  if (!surface) return;
  HDC dc = surface.Get();
  HFONT font = MyCreateFont("Arial", 16, 700, dc);
  // A feed's line can be millions of characters long: it is measured when it is new, and each
  // frame draws from near the band rather than from the line's start.
  layout_.Measure(dc, font, line);
  ScrollOffset += kStep;
  if (ScrollOffset > width + layout_.Width()) ScrollOffset = 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  const int origin = x + width - ScrollOffset;
  const gadgets::LineLayout::Start start = layout_.FirstVisible(origin, clip.left);
  ExtTextOutA(dc, origin + start.x, y, ETO_CLIPPED, &clip, line->data() + start.position,
              static_cast<unsigned>(line->size() - start.position), nullptr);
  gadgets::DeleteGadgetFont(dc, font);
}
