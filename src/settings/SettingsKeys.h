#pragma once
// The settings key and its values: HKEY_CURRENT_USER\SOFTWARE\<brand>\<product>, twelve
// values, listed here in the order in which they are loaded and first written.
#include <array>
#include <string>
#include <string_view>

namespace settings {

inline constexpr std::string_view kBrandName = "Velmora Software";
inline constexpr std::string_view kSSName = "Lagoonia Screensaver";

inline constexpr std::string_view kDefaultRssUrl =
    "http://news.google.com/news?ned=us&topic=w&output=rss";

namespace value_name {
inline constexpr std::string_view Brightness = "Brightness";
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view TDegree = "TDegree";
inline constexpr std::string_view WeatherCode = "WeatherCode";
inline constexpr std::string_view RSS_Url = "RSS_Url";
inline constexpr std::string_view ShowTime = "ShowTime";
inline constexpr std::string_view ShowWeather = "ShowWeather";
inline constexpr std::string_view ShowNews = "ShowNews";
inline constexpr std::string_view ShowBlack = "ShowBlack";
inline constexpr std::string_view UseProxy = "UseProxy";
inline constexpr std::string_view Proxy = "Proxy";
inline constexpr std::string_view Port = "Port";
}  // namespace value_name

inline constexpr std::array<std::string_view, 12> kValueNames = {
    value_name::Brightness, value_name::SoundVolume, value_name::TDegree,
    value_name::WeatherCode, value_name::RSS_Url,    value_name::ShowTime,
    value_name::ShowWeather, value_name::ShowNews,   value_name::ShowBlack,
    value_name::UseProxy,    value_name::Proxy,      value_name::Port};

// "SOFTWARE\" + brand + "\" + product, relative to HKEY_CURRENT_USER.
std::string SettingsKeyPath(std::string_view brandName, std::string_view ssName);

}  // namespace settings
