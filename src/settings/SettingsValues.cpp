#include "settings/SettingsValues.h"

#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

namespace settings {

SettingsValues DefaultSettings() {
  SettingsValues defaults;
  defaults.Brightness = 256;
  defaults.SoundVolume = 200;
  defaults.TDegree = "f";
  defaults.WeatherCode = "20001";
  defaults.RSS_Url = std::string(kDefaultRssUrl);
  return defaults;
}

void LoadSettings(std::string_view brandName, std::string_view ssName, SettingsValues& values) {
  namespace n = value_name;
  std::int32_t brightness = 0;
  if (ReadRKey(brandName, ssName, n::Brightness, brightness)) {
    values.Brightness = brightness;
    ReadRKey(brandName, ssName, n::SoundVolume, values.SoundVolume);
    ReadAKey(brandName, ssName, n::TDegree, values.TDegree);
    ReadAKey(brandName, ssName, n::WeatherCode, values.WeatherCode);
    ReadAKey(brandName, ssName, n::RSS_Url, values.RSS_Url);
    ReadRKey(brandName, ssName, n::ShowTime, values.ShowTime);
    ReadRKey(brandName, ssName, n::ShowWeather, values.ShowWeather);
    ReadRKey(brandName, ssName, n::ShowNews, values.ShowNews);
    ReadRKey(brandName, ssName, n::ShowBlack, values.ShowBlack);
    ReadRKey(brandName, ssName, n::UseProxy, values.UseProxy);
    ReadAKey(brandName, ssName, n::Proxy, values.Proxy);
    ReadAKey(brandName, ssName, n::Port, values.Port);
    return;
  }
  values = DefaultSettings();
  WriteRKey(brandName, ssName, n::Brightness, values.Brightness);
  WriteRKey(brandName, ssName, n::SoundVolume, values.SoundVolume);
  WriteAKey(brandName, ssName, n::TDegree, values.TDegree);
  WriteAKey(brandName, ssName, n::WeatherCode, values.WeatherCode);
  WriteAKey(brandName, ssName, n::RSS_Url, values.RSS_Url);
  WriteRKey(brandName, ssName, n::ShowTime, values.ShowTime);
  WriteRKey(brandName, ssName, n::ShowWeather, values.ShowWeather);
  WriteRKey(brandName, ssName, n::ShowNews, values.ShowNews);
  WriteRKey(brandName, ssName, n::ShowBlack, values.ShowBlack);
  WriteRKey(brandName, ssName, n::UseProxy, values.UseProxy);
  WriteAKey(brandName, ssName, n::Proxy, values.Proxy);
  WriteAKey(brandName, ssName, n::Port, values.Port);
}

}  // namespace settings
