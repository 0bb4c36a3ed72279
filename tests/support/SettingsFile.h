#pragma once
// The settings key of a test's own (see TempSettingsFolder), read and written through the
// platform's registry as the program does, on every system.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/Registry.h"
#include "settings/SettingsKeys.h"
#include "support/TempSettingsFolder.h"

namespace dialog_test {

using StoredValue = std::variant<std::int32_t, std::string>;
using StoredValues = std::map<std::string, StoredValue>;

inline StoredValues Defaults() {
  return {{"Brightness", 256},
          {"SoundVolume", 200},
          {"TDegree", std::string("f")},
          {"WeatherCode", std::string("20001")},
          {"RSS_Url", std::string(settings::kDefaultRssUrl)},
          {"ShowTime", 0},
          {"ShowWeather", 0},
          {"ShowNews", 0},
          {"ShowBlack", 0},
          {"UseProxy", 0},
          {"Proxy", std::string()},
          {"Port", std::string()}};
}

class SettingsFile {
 public:
  SettingsFile() = default;
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Where the settings are a file: the folder given to the program as XDG_CONFIG_HOME, and the
  // file in it.
  const std::filesystem::path& Home() const { return folder_.Root(); }
  std::filesystem::path Path() const { return Home() / "lagoonia" / "registry.reg"; }

  // Where the settings are a file: its bytes.
  std::string Bytes() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  bool Exists() const {
    platform::TRegistry registry;
    return registry.OpenKey(KeyPath(), false);
  }
  // Removes the settings, as before a first run.
  void Remove() const { folder_.Clear(); }

  // Writes the given values into the settings key (creating it).
  void Store(const StoredValues& values) const {
    platform::TRegistry registry;
    if (!registry.OpenKey(KeyPath(), true)) throw std::runtime_error("cannot create the settings key");
    for (const auto& [name, value] : values) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        registry.WriteInteger(name, *number);
      } else {
        registry.WriteString(name, std::get<std::string>(value));
      }
    }
  }

  // Every value of the settings key with its type; empty when the key is missing.
  StoredValues Load() const {
    StoredValues values;
    platform::TRegistry registry;
    if (!registry.OpenKey(KeyPath(), false)) return values;
    for (const std::string_view nameView : settings::kValueNames) {
      const std::string name(nameView);
      switch (registry.GetDataType(name)) {
        case platform::TRegDataType::rdInteger: values[name] = registry.ReadInteger(name); break;
        case platform::TRegDataType::rdString: values[name] = registry.ReadString(name); break;
        default: break;
      }
    }
    return values;
  }

  // The settings key's values exactly as stored (type and bytes, also of values no load
  // accepts), to see that something wrote nothing.
  std::string Snapshot() const {
    std::ostringstream text;
    const platform::TRegistry registry;
    const platform::registry::KeyValues key = registry.ReadKey(KeyPath()).values;
    if (!key.KeyExists()) return "no key";
    for (const std::string_view name : settings::kValueNames) {
      if (const auto value = key.Find(name)) {
        text << name << ':' << value->type << ':' << value->readable << ':' << value->data << '\n';
      }
    }
    return text.str();
  }

  static std::string KeyPath() { return settings::SettingsKeyPath(settings::kBrandName, settings::kSSName); }

 private:
  engine_test::TempSettingsFolder folder_;
};

inline std::ostream& operator<<(std::ostream& out, const StoredValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return out << *number;
  return out << '"' << std::get<std::string>(value) << '"';
}

}  // namespace dialog_test
