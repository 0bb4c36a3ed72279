#include "settings/SettingsValues.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/Registry.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsNotices.h"

namespace settings {
namespace {

using platform::registry::KeyValues;

// Each value's field: an integer (REG_DWORD) or a text (REG_SZ), in table order.
struct Field {
  std::string_view name;
  std::int32_t SettingsValues::*integer;
  std::string SettingsValues::*text;
};

constexpr std::array<Field, 12> kFields = {{
    {value_name::Brightness, &SettingsValues::Brightness, nullptr},
    {value_name::SoundVolume, &SettingsValues::SoundVolume, nullptr},
    {value_name::TDegree, nullptr, &SettingsValues::TDegree},
    {value_name::WeatherCode, nullptr, &SettingsValues::WeatherCode},
    {value_name::RSS_Url, nullptr, &SettingsValues::RSS_Url},
    {value_name::ShowTime, &SettingsValues::ShowTime, nullptr},
    {value_name::ShowWeather, &SettingsValues::ShowWeather, nullptr},
    {value_name::ShowNews, &SettingsValues::ShowNews, nullptr},
    {value_name::ShowBlack, &SettingsValues::ShowBlack, nullptr},
    {value_name::UseProxy, &SettingsValues::UseProxy, nullptr},
    {value_name::Proxy, nullptr, &SettingsValues::Proxy},
    {value_name::Port, nullptr, &SettingsValues::Port},
}};

constexpr bool InTableOrder() {
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i].name != kValueNames[i]) return false;
  }
  return true;
}
static_assert(kFields.size() == kValueNames.size() && InTableOrder(), "the fields follow the value table");

// Reads the field's value from the key into `values`; false when it is missing or of another
// type, in which case `values` is left as it was.
bool ReadField(const KeyValues& key, const Field& field, SettingsValues& values) {
  const auto stored = key.Find(field.name);
  if (!stored) return false;
  if (field.integer != nullptr) {
    std::int32_t number = 0;
    if (!platform::registry::DecodeDWord(*stored, number)) return false;
    values.*field.integer = number;
  } else {
    std::string text;
    if (!platform::registry::DecodeString(*stored, text)) return false;
    values.*field.text = std::move(text);
  }
  return true;
}

// The values, in table order, that the key lacks or holds with another type.
std::vector<std::string_view> Unusable(const KeyValues& key) {
  std::vector<std::string_view> names;
  SettingsValues scratch;
  for (const Field& field : kFields) {
    if (!ReadField(key, field, scratch)) names.push_back(field.name);
  }
  return names;
}

// The defaults of the named values, in the order named, as the registry stores them.
platform::TRegistry::NamedValues DefaultsOf(const std::vector<std::string_view>& names) {
  const SettingsValues defaults = DefaultSettings();
  platform::TRegistry::NamedValues values;
  for (const Field& field : kFields) {
    if (std::find(names.begin(), names.end(), field.name) == names.end()) continue;
    values.emplace_back(std::string(field.name),
                        field.integer != nullptr ? platform::registry::MakeDWordValue(defaults.*field.integer)
                                                 : platform::registry::MakeStringValue(defaults.*field.text));
  }
  return values;
}

// Every usable value of the key, and the default for each of the others.
SettingsValues Take(const KeyValues& key) {
  SettingsValues values = DefaultSettings();
  for (const Field& field : kFields) ReadField(key, field, values);
  return values;
}

}  // namespace

SettingsValues DefaultSettings() {
  SettingsValues defaults;
  defaults.Brightness = 256;
  defaults.SoundVolume = 200;
  defaults.TDegree = "f";
  defaults.WeatherCode = "20001";
  defaults.RSS_Url = std::string(kDefaultRssUrl);
  return defaults;
}

LoadOutcome LoadSettings(std::string_view brandName, std::string_view ssName, SettingsValues& values,
                         SettingsNotices& notices) {
  platform::TRegistry registry;
  const std::string key = SettingsKeyPath(brandName, ssName);
  LoadOutcome outcome;
  outcome.file = registry.FileName();

  platform::TRegistry::KeyRead read = registry.ReadKey(key);
  outcome.fileRead = read.readable;
  outcome.fileProblem = std::move(read.problem);
  if (!outcome.fileRead) {
    values = DefaultSettings();
    notices.Tell(outcome);
    return outcome;
  }
  KeyValues used = std::move(read.values);
  if (!Unusable(used).empty()) {
    // Decided again on the file as it is under the lock: another process may have completed
    // the key in the meantime, and then nothing is written.
    std::optional<KeyValues> locked;
    const platform::registry::UpdateResult written =
        registry.WriteValues(key, [&](const KeyValues& now) {
          locked = now;
          return DefaultsOf(Unusable(now));
        });
    if (locked) used = std::move(*locked);
    if (!written.ok) outcome.saveError = written.error;
  }
  outcome.firstRun = !used.KeyExists();
  outcome.replaced = Unusable(used);
  values = Take(used);
  notices.Tell(outcome);
  return outcome;
}

LoadOutcome LoadSettings(std::string_view brandName, std::string_view ssName, SettingsValues& values) {
  SettingsNotices notices;
  return LoadSettings(brandName, ssName, values, notices);
}

}  // namespace settings
