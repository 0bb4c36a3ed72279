#pragma once
// The twelve settings as one record, and the load that the engine runs (the first-run rule).
#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

struct SettingsValues {
  std::int32_t Brightness = 256;  // as the engine starts; everything else starts empty
  std::int32_t SoundVolume = 0;
  std::string TDegree;
  std::string WeatherCode;
  std::string RSS_Url;
  std::int32_t ShowTime = 0;
  std::int32_t ShowWeather = 0;
  std::int32_t ShowNews = 0;
  std::int32_t ShowBlack = 0;
  std::int32_t UseProxy = 0;
  std::string Proxy;
  std::string Port;
};

// The first-run defaults: Brightness 256, SoundVolume 200, TDegree "f", WeatherCode "20001",
// RSS_Url the world-news feed, the five switches 0, Proxy and Port empty.
SettingsValues DefaultSettings();

// Loads the settings key of brand and product into `values`.
// Key present: Brightness and then the other eleven values in table order are read into the
// fields; nothing is written. A text that is absent reads as empty, a value that is absent
// from an existing key is never filled in.
// Key absent (first run): the fields take the defaults and all twelve are written in table
// order; a write whose key cannot be created does nothing, so the run goes on with the
// defaults in memory.
// Registry errors reach the caller; the fields read before the error keep their new values.
void LoadSettings(std::string_view brandName, std::string_view ssName, SettingsValues& values);

}  // namespace settings
