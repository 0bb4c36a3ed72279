#pragma once
// The twelve settings as one record, and the load that the engine and the dialog run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

class SettingsNotices;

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

// What a load found in the settings file and what it did about it.
struct LoadOutcome {
  std::filesystem::path file;
  // False when the file exists but could not be read: the values are the defaults, and what
  // the file holds is unknown, so nothing was written.
  bool fileRead = true;
  // Why the file's content was not used (unreadable, or not a registry file); empty when it was.
  std::string fileProblem;
  // The key was absent: all twelve values are the defaults.
  bool firstRun = false;
  // The values, in table order, that were missing or not of their type and so took their
  // defaults (all twelve on a first run).
  std::vector<std::string_view> replaced;
  // Why the defaults taken could not be written; empty when they were, or when none were taken.
  std::string saveError;
};

// Loads the settings key of brand and product into `values`, never failing on what the file
// holds:
// - every value present with its type is taken as stored;
// - every value that is missing or of another type takes its default, and the key completed
//   with those defaults is written back in one locked write that keeps every other line of
//   the file as it is. The file is looked at again under the lock, so of several processes
//   loading at once only one writes, and none sees a half-made key. A complete key is never
//   written, and a first run (no key) is the case where all twelve are missing;
// - when the completion cannot be written (a read-only folder, a full disk), or the file cannot
//   be read at all, the defaults are used in memory and the file is left alone.
// What needs telling (values replaced, a completion that could not be written, a file that
// cannot be used) goes to `notices`.
LoadOutcome LoadSettings(std::string_view brandName, std::string_view ssName, SettingsValues& values,
                         SettingsNotices& notices);
// The same, with notices of its own: a single load that says what it has to say.
LoadOutcome LoadSettings(std::string_view brandName, std::string_view ssName, SettingsValues& values);

}  // namespace settings
