#pragma once
// The weather gadget: its frame picture with today's condition icon and temperature, and
// tomorrow's icon with its low and high. The icons are frames of an icon sheet; codes above 47
// show the "not available" picture 48.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/AtomicText.h"
#include "platform/DeviceContext.h"
#include "sprites/TVIM.h"

class TVMV;

class TVGW : public TVIM {
 public:
  static constexpr std::int32_t kNotAvailable = 48;

  explicit TVGW(TComponent* owner);
  std::string ClassName() const override { return "TVGW"; }

  // Draws the two icons and the two temperature texts of this frame (frame thread).
  void DrawGadgetWeather();

  HFONT MyCreateFont(const char* face, int height, int weight, HDC dc);

  // The values are written by the feed refresh on the main thread while the frame thread draws:
  // the codes are whole 32-bit stores, the texts are exchanged whole. Each setter stores only a
  // value that differs from the stored one.
  std::int32_t GetTodayCode() const { return TodayCode.load(); }
  void SetTodayCode(std::int32_t value);
  std::int32_t GetTomorrowCode() const { return TomorrowCode.load(); }
  void SetTomorrowCode(std::int32_t value);
  std::string GetTodayNow() const { return *TodayNow.Load(); }
  void SetTodayNow(const std::string& value) { TodayNow.Store(value); }
  std::string GetTomorrowHi() const { return *TomorrowHi.Load(); }
  void SetTomorrowHi(const std::string& value) { TomorrowHi.Store(value); }
  std::string GetTomorrowLow() const { return *TomorrowLow.Load(); }
  void SetTomorrowLow(const std::string& value) { TomorrowLow.Store(value); }

  TVMV* WeatherPicVCL = nullptr;  // the icon sheet; set by the form
  std::atomic<std::int32_t> TodayCode{kNotAvailable};
  std::atomic<std::int32_t> TomorrowCode{kNotAvailable};
  platform::AtomicText TodayNow{"NA"};
  platform::AtomicText TomorrowHi{"NA"};
  platform::AtomicText TomorrowLow{"NA"};
  int RefreshCounter = 0;  // the feed worker's minute counter (main thread only)

 private:
  void DrawIcon(std::atomic<std::int32_t>& code, int x, int y);
  // Draws `text_` at (x, y) in `font`, the selected font, keeping it left of `right`.
  void DrawText(HDC dc, HFONT font, int x, int y, int right);

  std::string text_;  // the text of one drawing, kept so its storage is reused
};
