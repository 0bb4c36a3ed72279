/*
 * Gives each test a private settings folder, made with mkdtemp under /tmp and removed with
 * everything in it when the object goes, and reads and writes its registry file through
 * platform::TRegistry as the program does. Store opens the settings key, creating it if needed,
 * and writes each value as an integer or a string according to which alternative the variant
 * holds. Load reads back only the names in settings::kValueNames, and only those stored as integer
 * or string. The program tests hand Home() to the child as XDG_CONFIG_HOME, and Path() places the
 * file at lagoonia/registry.reg under it.
 */
#pragma once
// A temporary settings folder (XDG_CONFIG_HOME) and its real registry file, read and written
// through the platform's registry as the program does.
#include <stdlib.h>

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

namespace dialog_test {

using StoredValue = std::variant<std::int32_t, std::string>;
using StoredValues = std::map<std::string, StoredValue>;

// The values a first run is expected to write. Each value's type matters: the integer 0 and the
// string "0" compare unequal, so Load's results match only when the stored types agree.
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
  SettingsFile() {
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. On
    // failure it throws.
    std::string pattern = "/tmp/lagoonia-dialog-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    home_ = pattern;
  }
  ~SettingsFile() {
    // The error_code overload keeps the destructor from throwing. A folder that cannot be removed
    // is simply left behind.
    std::error_code error;
    std::filesystem::remove_all(home_, error);
  }
  // Copies are deleted so that two objects never remove the same folder.
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  const std::filesystem::path& Home() const { return home_; }
  std::filesystem::path Path() const { return home_ / "lagoonia" / "registry.reg"; }
  bool Exists() const { return std::filesystem::exists(Path()); }

  // The whole file as raw bytes. A missing file gives an empty string.
  std::string Bytes() const {
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Writes the given values into the settings key (creating it).
  void Store(const StoredValues& values) const {
    // Values present in the file but not listed here are kept. A listed value replaces the stored
    // one.
    platform::TRegistry registry(Path());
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
    platform::TRegistry registry(Path());
    if (!registry.OpenKey(KeyPath(), false)) return values;
    // Only the known names are read, and a value of any other type is skipped. A missing value
    // therefore has no entry, and a map comparison reveals it.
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

  static std::string KeyPath() { return settings::SettingsKeyPath(settings::kBrandName, settings::kSSName); }

 private:
  std::filesystem::path home_;
};

// Lets gtest print StoredValue in failure messages. Strings are quoted so that "0" can be told
// apart from 0.
inline std::ostream& operator<<(std::ostream& out, const StoredValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return out << *number;
  return out << '"' << std::get<std::string>(value) << '"';
}

}  // namespace dialog_test
