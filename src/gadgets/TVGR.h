#pragma once
// The news ticker: its frame picture with the news feed's name as a title, and the line of all
// news titles creeping from right to left through a clipped band, 2 pixels a frame.
#include <memory>
#include <string>

#include "gadgets/LineLayout.h"
#include "platform/AtomicText.h"
#include "platform/DeviceContext.h"
#include "sprites/TVIM.h"

class TVGR : public TVIM {
 public:
  explicit TVGR(TComponent* owner);
  std::string ClassName() const override { return "TVGR"; }

  // Draws the title and one step of the creeping line (frame thread).
  void DrawRssNews();
  // Draws `NameNews` at (x, y), cut at the right end of the band.
  void ShowRssTitle(int x, int y);
  // Draws one frame of `line` creeping through the band that starts at x and is `width`
  // pixels wide, with the text's top at y; advances `ScrollOffset`. The line is shared so that
  // it is measured only when a new one comes.
  void CreepingLine(const std::shared_ptr<const std::string>& line, int x, int y, int width);

  HFONT MyCreateFont(const char* face, int height, int weight, HDC dc);

  // Written by the feed refresh on the main thread while the frame thread draws; exchanged
  // whole, stored only when they differ. A new line keeps the offset the old one had reached.
  std::string GetRssLine() const { return *RssLine.Load(); }
  void SetRssLine(const std::string& value) { RssLine.Store(value); }
  std::string GetNameNews() const { return *NameNews.Load(); }
  void SetNameNews(const std::string& value) { NameNews.Store(value); }

  platform::AtomicText RssLine{"*** Not Available Now ***"};
  platform::AtomicText NameNews;
  int ScrollOffset = 0;  // pixels the line has moved left from the band's right edge

 private:
  gadgets::LineLayout layout_;  // the line last drawn, measured (frame thread only)
};
