#pragma once
// The "Weather" tab: the place and the temperature unit, which change TForm2's working
// WeatherCode and TDegree. It holds no controls yet; the page is there so the tab shows.
#include <FL/Fl_Group.H>

#include "dialog/DialogFonts.h"
#include "dialog/WidgetOwner.h"

class TForm2;

namespace dialog {

class WeatherTab {
 public:
  WeatherTab(Fl_Group& sheet, int originX, int originY, const DialogFonts& fonts, TForm2& form);
  WeatherTab(const WeatherTab&) = delete;
  WeatherTab& operator=(const WeatherTab&) = delete;

  Fl_Group& TabSheet2;

 private:
  TForm2& form_;
  WidgetOwner owner_;
};

}  // namespace dialog
